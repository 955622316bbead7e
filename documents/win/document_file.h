// Documents on disk: read whole, and written so that the old file is never lost. Every
// failing step raises EInOutError with the run-time's message for the system's error, the
// file's name and the cause.
#pragma once

#include <string>
#include <string_view>

#include "documents/document_text.h"

// The system's ANSI code page.
const TCodePage& SystemCodePage();

// The file's text for the memo and the encoding it is in. A file holding a NUL character
// raises EDocumentError.
TDocumentText ReadDocument(const std::wstring& Path);

// Writes the text to the file at Path so that the file stays the same file and its old
// content is never lost (see safe_save.h); on a failure the old file stays as it was.
// Returns the encoding written (see WrittenEncoding in document_text.h).
TDocumentEncoding WriteDocument(const std::wstring& Path, std::wstring_view Text,
                                TDocumentEncoding Encoding);
