// Under Wine: opening a 10 MB UTF-8 page from the file browser window (its double-click
// handler: the file read, its encoding detected, its text decoded and put into the
// editor's memo by stages) over the least a program does to show the same file: reading
// it, converting it with MultiByteToWideChar and setting it into a bare EDIT control of the
// memo's styles and size with one WM_SETTEXT, then its paint. The first screen is the
// double click until the memo has painted its first lines with their colours; the whole
// open runs on until the last piece is in and painted. The two take turns and their
// medians are compared.
//
// Usage: open_bench.exe [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/browser_window.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench/bare_edit.h"
#include "bench/large_document.h"
#include "bench/painted.h"
#include "bench/own_folder.h"
#include "bench/wall_clock.h"
#include "documents/document_text.h"
#include "platform/win/application.h"
#include "documents/win/document_file.h"

namespace {

constexpr int kDefaultRounds = 3;

int Measure(int Rounds) {
    std::string source;
    const std::wstring text = bench::LargeDocument(source);
    if (text.empty()) return 1;
    const std::wstring file = (std::filesystem::current_path() / L"large.html").wstring();
    const std::string bytes = EncodeDocument(text, TDocumentEncoding::Utf8, SystemCodePage()).Bytes;
    std::ofstream(file.c_str(), std::ios::binary) << bytes;

    CreateEditorWindows();
    Form1->Show();
    bench::PaintNow(Form1->Handle());
    bench::TBareEdit bare(Form1->ColorMemo1->Handle());
    TRzFileListBox& list = *Form2->RzFileListBox1;
    list.SetMask(L"*.html");
    list.UpdateFileList();
    list.SetItemIndex(0);
    if (list.FileName() != file) {
        std::fprintf(stderr, "the file list does not show the page\n");
        return 1;
    }

    // The longest time the window did not answer: a piece of the fill.
    double pieceStart = 0;
    double longestPiece = 0;
    int pieces = 0;
    TColorMemo& memo = *Form1->ColorMemo1;
    const auto showProgress = memo.OnFillProgress;
    memo.OnFillProgress = [&](TObject* Sender, int Percent) {
        showProgress(Sender, Percent);
        if (pieceStart > 0) longestPiece = std::max(longestPiece, bench::Now() - pieceStart);
        pieceStart = 0;
        ++pieces;
    };
    std::vector<double> firstScreen;
    std::vector<double> open;
    std::vector<double> baseline;
    for (int round = 0; round < Rounds; ++round) {
        double start = bench::Now();
        Form2->RzFileListBox1DblClick(&list);
        bench::PaintNow(Form1->Handle());
        firstScreen.push_back((bench::Now() - start) * 1000);
        while (memo.Filling()) {
            MSG msg;
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                WaitMessage();
                continue;
            }
            if (msg.message == WM_TIMER && msg.hwnd == memo.Handle()) pieceStart = bench::Now();
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        bench::PaintNow(Form1->Handle());
        open.push_back((bench::Now() - start) * 1000);
        start = bench::Now();
        bare.Open(file);
        baseline.push_back((bench::Now() - start) * 1000);
    }
    if (Form1->ColorMemo1->GetTextLen() != static_cast<int>(text.size()) ||
        GetWindowTextLengthW(bare.Window()) != static_cast<int>(text.size())) {
        std::fprintf(stderr, "a control does not hold the whole page\n");
        return 1;
    }
    const double f = bench::Median(firstScreen);
    const double o = bench::Median(open);
    const double b = bench::Median(baseline);
    std::printf(
        "Opening %.1f MB in %zu lines (%s), median of %d: the browser window's first screen "
        "%.0f ms and whole text %.0f ms (%d pieces in all, the longest %.0f ms), "
        "WM_SETTEXT into a bare EDIT %.0f ms\n",
        static_cast<double>(bytes.size()) / 1e6, bench::LineCount(text), source.c_str(), Rounds, f,
        o, pieces, longestPiece * 1000, b);
    std::printf("first_screen_10MB_vs_settext: %.3f\n", f / b);
    std::printf("open_10MB_vs_settext: %.2f\n", o / b);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : kDefaultRounds;
    return bench::RunInOwnFolder(L"velmora-open-",
                                 [&](const std::filesystem::path&) { return Measure(rounds); });
}
