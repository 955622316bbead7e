// The folders in a folder, as a folder tree shows them.
#pragma once

#include <string>
#include <vector>

// The names of the folders in Path, in Explorer's order (numbers by their value), without
// "." and "..", and without hidden ones as Explorer leaves them out by default; a folder
// with only the system mark is listed, as Explorer lists it. Empty when the folder cannot
// be read.
std::vector<std::wstring> ReadSubfolders(const std::wstring& Path);

// Explorer's order of two names: negative when A comes first.
int CompareFolderNames(const std::wstring& A, const std::wstring& B);

// The name of the file or folder at Path as the disk writes it, whatever case Path has;
// empty when there is none.
std::wstring NameOnDisk(const std::wstring& Path);
