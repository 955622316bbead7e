// The process's current directory, without a final separator but for a drive root.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring CurrentDirectory() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring directory(size, L'\0');
    directory.resize(GetCurrentDirectoryW(size, directory.data()));
    return directory;
}
