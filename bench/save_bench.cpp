// Under Wine: saving a 10 MB document from the editor's main window (SaveFile: the text
// taken from the memo and encoded; the old file copied aside and the copy flushed; the file
// written in place, cut to its length and flushed; the copy deleted) over the least a program
// does to put the same bytes on disk: one CreateFileW, one WriteFile, FlushFileBuffers and
// CloseHandle. The two take turns, each round writing over the file of the round before, and
// their medians are compared. For scale it also prints the same road as the save's done bare,
// on bytes encoded before: the least a save that keeps the file and its old content takes.
//
// Usage: save_bench.exe [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/startup.h"
#include "bench/large_document.h"
#include "bench/own_folder.h"
#include "bench/wall_clock.h"
#include "documents/document_text.h"
#include "platform/win/application.h"
#include "documents/win/document_file.h"

namespace {

constexpr int kWarmUps = 2;
constexpr int kDefaultRounds = 9;

bool WriteInOneCall(const std::wstring& Path, const std::string& Bytes) {
    HANDLE file = CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file, Bytes.data(), static_cast<DWORD>(Bytes.size()), &written, nullptr) &&
        written == Bytes.size() && FlushFileBuffers(file);
    return CloseHandle(file) && ok;
}

// The save's road for bytes already encoded, with nothing else: a copy of the old content
// beside the file, flushed; the bytes written over the file, which is cut to their length and
// flushed; the copy deleted.
bool WriteTheSafeWayBare(const std::wstring& Path, const std::string& Bytes) {
    const std::wstring copyPath = Path + L".copy";
    HANDLE file = CreateFileW(Path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    HANDLE copy = CreateFileW(copyPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN, nullptr);
    bool ok = copy != INVALID_HANDLE_VALUE;
    std::vector<char> piece(256 << 10);
    for (DWORD read = 1; ok && read != 0;) {
        DWORD written = 0;
        ok = ReadFile(file, piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr) &&
             WriteFile(copy, piece.data(), read, &written, nullptr) && written == read;
    }
    ok = ok && FlushFileBuffers(copy);
    const LARGE_INTEGER start{};
    DWORD written = 0;
    ok = ok && SetFilePointerEx(file, start, nullptr, FILE_BEGIN) &&
         WriteFile(file, Bytes.data(), static_cast<DWORD>(Bytes.size()), &written, nullptr) &&
         written == Bytes.size() && SetEndOfFile(file) && FlushFileBuffers(file);
    CloseHandle(file);
    if (copy != INVALID_HANDLE_VALUE) CloseHandle(copy);
    return DeleteFileW(copyPath.c_str()) && ok;
}

std::string FileBytes(const std::filesystem::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Measure(int Rounds) {
    std::string source;
    const std::wstring text = bench::LargeDocument(source);
    if (text.empty()) return 1;
    const std::string bytes = EncodeDocument(text, TDocumentEncoding::Utf8, SystemCodePage()).Bytes;

    const std::filesystem::path folder = std::filesystem::current_path();
    const std::wstring saved = (folder / L"saved.html").wstring();
    const std::wstring written = (folder / L"written.html").wstring();
    const std::wstring bare = (folder / L"bare.html").wstring();

    CreateEditorWindows();
    Form1->ColorMemo1->SetText(text);
    CurrentFileName = saved;
    CurrentEncoding = TDocumentEncoding::Utf8;

    std::vector<double> save;
    std::vector<double> write;
    std::vector<double> safeWrite;
    if (!WriteInOneCall(bare, bytes)) {
        std::fprintf(stderr, "writing the bare road's file failed\n");
        return 1;
    }
    for (int round = 0; round < kWarmUps + Rounds; ++round) {
        double start = bench::Now();
        Form1->SaveFile();
        const double s = bench::Now() - start;
        start = bench::Now();
        if (!WriteInOneCall(written, bytes)) {
            std::fprintf(stderr, "writing the baseline's file failed\n");
            return 1;
        }
        const double w = bench::Now() - start;
        start = bench::Now();
        if (!WriteTheSafeWayBare(bare, bytes)) {
            std::fprintf(stderr, "writing the bare road's file failed\n");
            return 1;
        }
        const double b = bench::Now() - start;
        if (round >= kWarmUps) {
            save.push_back(s * 1000);
            write.push_back(w * 1000);
            safeWrite.push_back(b * 1000);
        }
    }
    if (FileBytes(saved) != bytes) {
        std::fprintf(stderr, "the saved file is not the document's bytes\n");
        return 1;
    }
    const double s = bench::Median(save);
    const double w = bench::Median(write);
    const double b = bench::Median(safeWrite);
    std::printf(
        "Saving %.1f MB in %zu lines (%s), median of %d: SaveFile %.1f ms, one "
        "WriteFile %.1f ms; the save's road done bare %.1f ms (%.2f times the one WriteFile)\n",
        static_cast<double>(bytes.size()) / 1e6, bench::LineCount(text), source.c_str(), Rounds, s,
        w, b, b / w);
    std::printf("save_10MB_vs_write: %.2f\n", s / w);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : kDefaultRounds;
    return bench::RunInOwnFolder(L"velmora-save-",
                                 [&](const std::filesystem::path&) { return Measure(rounds); });
}
