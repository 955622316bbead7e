// The folder of the tests of document files: a fresh one for each test, and what they ask of
// the files in it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <set>
#include <string>

#include "platform/sysutils.h"
#include "platform/win/os_error.h"
#include "platform/win/win_handles.h"

// A fresh folder of its own for each test, removed with what is in it.
class TDocumentFolder : public testing::Test {
  protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        FFolder = std::wstring(temp) + L"velmora-documents-" + std::to_wstring(GetTickCount()) +
                  L"-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(FFolder.c_str(), nullptr));
    }
    void TearDown() override {
        for (const std::wstring& name : Names()) {
            const std::wstring path = Path(name);
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
        }
        RemoveDirectoryW(FFolder.c_str());
    }

    std::wstring Path(const std::wstring& Name) const { return FFolder + L"\\" + Name; }

    void WriteBytes(const std::wstring& Name, const std::string& Bytes) const {
        TKernelHandle file(CreateFileW(Path(Name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file.Valid());
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.Get(), Bytes.data(), static_cast<DWORD>(Bytes.size()), &written,
                              nullptr));
    }

    std::string ReadBytes(const std::wstring& Name) const { return ReadFileBytes(Path(Name)); }

    static std::string ReadFileBytes(const std::wstring& FullPath) {
        TKernelHandle file(CreateFileW(FullPath.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       0, nullptr));
        if (!file.Valid()) return "<cannot open>";
        LARGE_INTEGER size{};
        GetFileSizeEx(file.Get(), &size);
        std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        bytes.resize(read);
        return bytes;
    }

    std::set<std::wstring> Names() const {
        std::set<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((FFolder + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") names.insert(name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }

    std::wstring FFolder;
};

// What the system knows of a file by its handle (its number in the volume, its links), or
// zeros when it cannot be opened.
inline BY_HANDLE_FILE_INFORMATION InformationOf(const std::wstring& FullPath) {
    BY_HANDLE_FILE_INFORMATION info{};
    TKernelHandle file(CreateFileW(FullPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    if (file.Valid()) GetFileInformationByHandle(file.Get(), &info);
    return info;
}

inline std::wstring MessageOf(const std::function<void()>& Call) {
    try {
        Call();
    } catch (const Exception& error) {
        return error.Message();
    }
    return L"<no error>";
}

// The run-time's message, then the file and the system's words for the code.
inline std::wstring FileError(const std::wstring& RunTimeMessage, const std::wstring& FileName,
                              DWORD Code) {
    return RunTimeMessage + L"\r\n\r\n" + FileName + L"\r\n" + SysErrorMessage(Code);
}
