// File operations for the tests of failing saves: the system's, each counted and named,
// one or all from one on failing.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "documents/win/file_system.h"
#include "platform/sysutils.h"

// The system's file operations, each counted and named ("write page.html"); the one
// numbered FailAt (from 1), or, with FromThereOn, every one from it on, fails with Code
// instead of being made; or the first one named FailingStep.
class TFailingFiles : public TFileSystem {
  public:
    TFailingFiles(int FailAt, bool FromThereOn, DWORD Code)
        : FFailAt(FailAt), FFromThereOn(FromThereOn), FCode(Code) {}
    TFailingFiles(std::wstring FailingStep, DWORD Code)
        : FFailingStep(std::move(FailingStep)), FCode(Code) {}

    HANDLE Open(const std::wstring& Name, DWORD Access, DWORD Share, DWORD Disposition,
                DWORD FlagsAndAttributes) override {
        if (!Take(L"open " + ExtractFileName(Name))) return INVALID_HANDLE_VALUE;
        const HANDLE file = TFileSystem::Open(Name, Access, Share, Disposition, FlagsAndAttributes);
        FNames[file] = ExtractFileName(Name);
        return file;
    }
    BOOL Information(HANDLE File, BY_HANDLE_FILE_INFORMATION* Info) override {
        return Take(L"information of " + FNames[File]) && TFileSystem::Information(File, Info);
    }
    BOOL Rewind(HANDLE File) override {
        return Take(L"rewind " + FNames[File]) && TFileSystem::Rewind(File);
    }
    BOOL Read(HANDLE File, void* Buffer, DWORD Size, DWORD* Done) override {
        return Take(L"read " + FNames[File]) && TFileSystem::Read(File, Buffer, Size, Done);
    }
    BOOL Write(HANDLE File, const void* Bytes, DWORD Size, DWORD* Done) override {
        return Take(L"write " + FNames[File]) && TFileSystem::Write(File, Bytes, Size, Done);
    }
    BOOL Truncate(HANDLE File) override {
        return Take(L"truncate " + FNames[File]) && TFileSystem::Truncate(File);
    }
    BOOL Flush(HANDLE File) override {
        return Take(L"flush " + FNames[File]) && TFileSystem::Flush(File);
    }
    BOOL DeleteOnClose(HANDLE File) override {
        return Take(L"delete on close " + FNames[File]) && TFileSystem::DeleteOnClose(File);
    }
    DWORD Attributes(const std::wstring& Name) override {
        return Take(L"attributes of " + ExtractFileName(Name)) ? TFileSystem::Attributes(Name)
                                                               : INVALID_FILE_ATTRIBUTES;
    }
    BOOL SetAttributes(const std::wstring& Name, DWORD Attributes) override {
        return Take(L"set attributes of " + ExtractFileName(Name)) &&
               TFileSystem::SetAttributes(Name, Attributes);
    }
    BOOL Rename(const std::wstring& From, const std::wstring& To) override {
        return Take(L"rename to " + ExtractFileName(To)) && TFileSystem::Rename(From, To);
    }
    BOOL Delete(const std::wstring& Name) override {
        return Take(L"delete " + ExtractFileName(Name)) && TFileSystem::Delete(Name);
    }

    // Every operation asked for, in order.
    std::vector<std::wstring> Steps;
    // The first that failed, or "".
    std::wstring Failed;

  private:
    bool Take(const std::wstring& Step) {
        Steps.push_back(Step);
        const int n = static_cast<int>(Steps.size());
        const bool named = !FFailingStep.empty() && Step == FFailingStep && Failed.empty();
        if (!named && (FFailAt == 0 || n < FFailAt || (n > FFailAt && !FFromThereOn))) return true;
        if (Failed.empty()) Failed = Step;
        SetLastError(FCode);
        return false;
    }

    int FFailAt = 0;
    bool FFromThereOn = false;
    std::wstring FFailingStep;
    DWORD FCode;
    std::map<HANDLE, std::wstring> FNames;  // of the files opened, by their handles
};

// Files in use for the saves of a scope.
class TFilesInUse {
  public:
    explicit TFilesInUse(TFileSystem& Files) { SetFileSystem(&Files); }
    ~TFilesInUse() { SetFileSystem(nullptr); }
    TFilesInUse(const TFilesInUse&) = delete;
    TFilesInUse& operator=(const TFilesInUse&) = delete;
};
