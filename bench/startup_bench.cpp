// Under Wine: from a process's start to its windows shown and painted. The editor's start
// (its three windows made as the program makes them, skins and all, and shown as its start
// shows them: the main window in front, active, with the memo focused) is held against the
// same three windows made from the platform's own controls alone (bare_windows.exe): no
// program with these windows starts sooner. For scale, both are also held against the
// least a Windows program does to show one plain window (plain_window.exe). Each round
// starts all three, in turns, as new processes and times each from CreateProcess to its
// end, which comes as soon as its windows are painted; the medians are compared.
//
// Usage: startup_bench.exe [rounds]. Started with "editor", it is the editor's side.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "app/about_window.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench/wall_clock.h"
#include "bench/painted.h"
#include "platform/win/application.h"

namespace {

constexpr int kWarmUps = 2;
constexpr int kDefaultRounds = 15;

int ShowTheEditor() {
    TApplication application;
    return Application->Execute([] {
        CreateEditorWindows();
        // The about window comes up behind the main window, as the browser window does,
        // for the third of the windows; the main window is shown as the loop shows it.
        Form3->Show();
        Form1->Show();
        bench::RunUntilPainted(3);
        // Where the clock stops: the windows are painted.
        ExitProcess(0);
    });
}

// Milliseconds from starting Program in Folder to its end; negative when it failed.
double TimeRun(const std::wstring& Program, const std::wstring& Arguments,
               const std::wstring& Folder) {
    std::wstring command = L"\"" + Program + L"\" " + Arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double start = bench::Now();
    if (!CreateProcessW(Program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        Folder.c_str(), &startup, &process)) {
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    const double end = bench::Now();
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code == 0 ? (end - start) * 1000 : -1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1 && std::wcscmp(argv[1], L"editor") == 0) return ShowTheEditor();
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : kDefaultRounds;

    wchar_t exe[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::filesystem::path self(std::wstring(exe, length));
    const std::wstring plain = (self.parent_path() / L"plain_window.exe").wstring();
    const std::wstring bare = (self.parent_path() / L"bare_windows.exe").wstring();
    // The editor keeps its keyword file in its working folder: one of its own.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (L"velmora-startup-" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);

    std::vector<double> editor;
    std::vector<double> baseline;
    std::vector<double> bareWindows;
    bool failed = false;
    for (int round = 0; round < kWarmUps + rounds && !failed; ++round) {
        const double e = TimeRun(self.wstring(), L"editor", folder.wstring());
        const double b = TimeRun(plain, L"", folder.wstring());
        const double w = TimeRun(bare, L"", folder.wstring());
        failed = e < 0 || b < 0 || w < 0;
        if (round >= kWarmUps) {
            editor.push_back(e);
            baseline.push_back(b);
            bareWindows.push_back(w);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (failed) {
        std::fprintf(stderr, "a start-up failed\n");
        return 1;
    }
    const double e = bench::Median(editor);
    const double b = bench::Median(baseline);
    const double w = bench::Median(bareWindows);
    std::printf(
        "Start-up to windows painted (median of %d): editor %.1f ms, the three windows of "
        "bare controls %.1f ms, plain window %.1f ms\n",
        rounds, e, w, b);
    std::printf("The three windows of bare controls over the plain window: %.2f\n", w / b);
    std::printf("startup_vs_plain_window: %.2f\n", e / b);
    std::printf("startup_vs_bare_windows: %.2f\n", e / w);
    return 0;
}
