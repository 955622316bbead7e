// A file held open by another process that shares nothing with anyone
// (file_holder_helper.exe, beside the test program), from construction until destruction.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/sysutils.h"
#include "platform/win/win_handles.h"

class TFileHeldByAnotherProcess {
  public:
    explicit TFileHeldByAnotherProcess(const std::wstring& Path) {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        const std::wstring helper = ExtractFilePath(self) + L"file_holder_helper.exe";
        std::wstring command =
            L"\"" + helper + L"\" \"" + Path + L"\" " + FHeldName + L" " + FReleaseName;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(helper.c_str(), command.data(), nullptr, nullptr, FALSE,
                            CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
            ADD_FAILURE() << "file_holder_helper.exe did not start: " << GetLastError();
            return;
        }
        FProcess = TKernelHandle(process.hProcess);
        CloseHandle(process.hThread);
        const HANDLE either[] = {FHeld.Get(), FProcess.Get()};
        if (WaitForMultipleObjects(2, either, FALSE, 60'000) != WAIT_OBJECT_0)
            ADD_FAILURE() << "the other process did not open the file";
    }
    ~TFileHeldByAnotherProcess() {
        SetEvent(FRelease.Get());
        if (FProcess.Valid()) WaitForSingleObject(FProcess.Get(), 60'000);
    }
    TFileHeldByAnotherProcess(const TFileHeldByAnotherProcess&) = delete;
    TFileHeldByAnotherProcess& operator=(const TFileHeldByAnotherProcess&) = delete;

  private:
    static std::wstring EventName(const wchar_t* What) {
        static int counter = 0;
        return L"velmora-file-" + std::wstring(What) + L"-" +
               std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    }

    const std::wstring FHeldName = EventName(L"held");
    const std::wstring FReleaseName = EventName(L"release");
    TKernelHandle FHeld{CreateEventW(nullptr, TRUE, FALSE, FHeldName.c_str())};
    TKernelHandle FRelease{CreateEventW(nullptr, TRUE, FALSE, FReleaseName.c_str())};
    TKernelHandle FProcess;
};
