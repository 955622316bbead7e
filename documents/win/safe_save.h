// Saving a file so that it stays the same file and its content is never lost.
//
// An existing file is written in place, so that it keeps what makes it itself: its
// permissions, owner, access rights, creation time and hard links (a symbolic link stays
// one, and its target is written). Before that, a copy of its old content is made and
// flushed beside it, as "~<name>.velmora-backup" (hidden), or in the user's temporary
// folder when its own folder takes no new files; then the new content goes into the file,
// which is cut to its length and flushed, and the copy is removed. A failure while writing
// puts the old content back from the copy. At every moment the old content or the new one
// is whole on disk: in the file, or, while it is being written, in the copy.
//
// A new file is written as "~<name>.velmora-new" (hidden) in its folder and then given its
// name in one step, so that no partly written file ever has the document's name.
//
// What a save killed half-way leaves, the copy or the new file, is removed by the next save
// to the same path.
#pragma once

#include <functional>
#include <string>

#include "documents/document_text.h"

// Writes the file at Path with the bytes Produce gives its sink, in order. Every failing step
// raises EInOutError naming the file and the cause, after the file has been left as it was;
// so does an exception of Produce, which then reaches the caller.
void SaveFileSafely(const std::wstring& Path,
                    const std::function<void(const TDocumentSink& Write)>& Produce);

// The names of what a save of Path leaves when it is killed: the copy of the old content
// beside the file and the one in the temporary folder, and the new file before it is named.
std::wstring BackupBeside(const std::wstring& Path);
std::wstring BackupInTemporaryFolder(const std::wstring& Path);
std::wstring NewFileBeside(const std::wstring& Path);

// The copy of its old content that a save of Path cut short left (beside it or in the
// temporary folder), or "" when there is none. While it is there, the file may hold part of
// the new content: the next save of the file removes the copy.
std::wstring CopyLeftByACutShortSave(const std::wstring& Path);
