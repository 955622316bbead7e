// Under Wine: the memory it takes to hold a 10 MB page, the editor (opened from its browser
// window, to the end of the fill) against a program that reads the file, converts it with
// MultiByteToWideChar and sets it into a bare EDIT control of the memo's styles with one
// WM_SETTEXT. Each side runs in a process of its own, this program started again, and
// reports its peak and its resident working set, each less its figure before the open.
//
// Usage: memory_bench.exe
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/browser_window.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench/bare_edit.h"
#include "bench/large_document.h"
#include "bench/own_folder.h"
#include "documents/document_text.h"
#include "documents/win/document_file.h"
#include "platform/win/application.h"

namespace {

struct TMemory {
    double Peak = 0;      // MB
    double Resident = 0;  // MB
};

TMemory ProcessMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return {static_cast<double>(counters.PeakWorkingSetSize) / 1e6,
            static_cast<double>(counters.WorkingSetSize) / 1e6};
}

void Report(const TMemory& Before) {
    const TMemory after = ProcessMemory();
    std::printf("%.1f %.1f\n", after.Peak - Before.Peak, after.Resident - Before.Resident);
}

int MeasureEditor(const std::wstring& File) {
    CreateEditorWindows();
    Form1->Show();
    bench::PaintNow(Form1->Handle());
    TRzFileListBox& list = *Form2->RzFileListBox1;
    list.SetMask(L"*.html");
    list.UpdateFileList();
    list.SetItemIndex(0);
    if (list.FileName() != File) return 1;
    const TMemory before = ProcessMemory();
    Form2->RzFileListBox1DblClick(&list);
    while (Form1->ColorMemo1->Filling())
        Application->ProcessMessages();
    bench::PaintNow(Form1->Handle());
    Report(before);
    return 0;
}

int MeasureBareEdit(const std::wstring& File) {
    const HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH, L"MS Sans Serif");
    bench::TBareEdit bare(WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN |
                              ES_AUTOVSCROLL | ES_NOHIDESEL,
                          WS_EX_CLIENTEDGE, RECT{100, 100, 677, 401}, font);
    bench::PaintNow(bare.Window());
    const TMemory before = ProcessMemory();
    bare.Open(File);
    Report(before);
    DeleteObject(font);
    return 0;
}

// Runs this program again for one side; its report, or nothing when it failed.
bool MeasureInOwnProcess(const wchar_t* Side, const std::wstring& File, TMemory& Memory) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + Side + L" \"" + File + L"\"";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) return false;
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    CloseHandle(write);
    std::string output;
    char buffer[256];
    DWORD got = 0;
    while (started && ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    CloseHandle(read);
    if (!started) return false;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code == 0 && std::sscanf(output.c_str(), "%lf %lf", &Memory.Peak, &Memory.Resident) == 2;
}

int Compare() {
    std::string source;
    const std::wstring text = bench::LargeDocument(source);
    if (text.empty()) return 1;
    const std::wstring file = (std::filesystem::current_path() / L"large.html").wstring();
    const std::string bytes = EncodeDocument(text, TDocumentEncoding::Utf8, SystemCodePage()).Bytes;
    std::ofstream(file.c_str(), std::ios::binary) << bytes;
    TMemory editor, bare;
    if (!MeasureInOwnProcess(L"editor", file, editor) ||
        !MeasureInOwnProcess(L"bare", file, bare)) {
        std::fprintf(stderr, "a side did not report its memory\n");
        return 1;
    }
    std::printf(
        "Holding %.1f MB (%s), over the working set before the open: the editor peaks %.0f MB "
        "more and keeps %.0f MB, a bare EDIT peaks %.0f MB more and keeps %.0f MB\n",
        static_cast<double>(bytes.size()) / 1e6, source.c_str(), editor.Peak, editor.Resident,
        bare.Peak, bare.Resident);
    std::printf("peak_memory_10MB_vs_bare_edit: %.2f\n", editor.Peak / bare.Peak);
    std::printf("memory_10MB_vs_bare_edit: %.2f\n", editor.Resident / bare.Resident);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3) {
        const std::wstring side = argv[1];
        const std::wstring file = argv[2];
        if (side == L"bare") return MeasureBareEdit(file);
        // In the folder of the page, which the browser window lists.
        int result = 1;
        TApplication application;
        if (Application->Execute([&] { result = MeasureEditor(file); }) != 0) result = 1;
        return result;
    }
    return bench::RunInOwnFolder(L"velmora-memory-",
                                 [](const std::filesystem::path&) { return Compare(); });
}
