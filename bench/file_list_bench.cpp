// Under Wine: the file list reading a folder of 10,000 files into its list box
// (UpdateFileList: the folder searched, each name matched against the mask, the names put
// in Explorer's order and added to the control in one batch) over the least a program does
// to learn the same names: a FindFirstFileW / FindNextFileW loop gathering them into a
// vector. The two take turns and their medians are compared.
//
// Usage: file_list_bench.exe [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/own_folder.h"
#include "bench/wall_clock.h"
#include "platform/win/application.h"
#include "filectrl/win/file_list_box.h"
#include "platform/win/forms.h"

namespace {

constexpr int kFiles = 10000;
constexpr int kWarmUps = 2;
constexpr int kDefaultRounds = 15;

std::vector<std::wstring> FindFiles(const std::wstring& Folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((Folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Numbered without leading zeros, so that Explorer's order is not the names' own.
bool MakeFiles(const std::filesystem::path& Folder) {
    for (int i = 1; i <= kFiles; ++i) {
        const std::wstring path = (Folder / (L"page" + std::to_wstring(i) + L".html")).wstring();
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
    }
    return true;
}

int Measure(const std::filesystem::path& Folder, int Rounds) {
    if (!MakeFiles(Folder)) {
        std::fprintf(stderr, "making the files failed\n");
        return 1;
    }
    TForm form(Application);
    form.SetClientSize(300, 260);
    TRzFileListBox list(&form);
    list.SetBounds(8, 8, 265, 209);
    list.SetItemHeight(18);
    list.SetMask(L"*.html");
    list.SetParent(&form);
    list.SetDirectory(Folder.wstring());
    form.Show();

    std::vector<double> listed;
    std::vector<double> found;
    std::size_t foundCount = 0;
    for (int round = 0; round < kWarmUps + Rounds; ++round) {
        double start = bench::Now();
        list.UpdateFileList();
        const double l = bench::Now() - start;
        start = bench::Now();
        foundCount = FindFiles(Folder.wstring()).size();
        const double f = bench::Now() - start;
        Application->ProcessMessages();
        if (round >= kWarmUps) {
            listed.push_back(l * 1000);
            found.push_back(f * 1000);
        }
    }
    // The search also finds "." and "..".
    if (list.Count() != kFiles || foundCount != kFiles + 2 ||
        SendMessageW(list.Handle(), LB_GETCOUNT, 0, 0) != kFiles) {
        std::fprintf(stderr, "the list has %d names, the search found %zu\n", list.Count(),
                     foundCount);
        return 1;
    }
    const double l = bench::Median(listed);
    const double f = bench::Median(found);
    std::printf(
        "Listing %d files, median of %d: UpdateFileList %.1f ms, FindFirstFile loop "
        "%.1f ms\n",
        kFiles, Rounds, l, f);
    std::printf("file_list_10000_ms: %.1f\n", l);
    std::printf("file_list_10000_vs_find_files: %.2f\n", l / f);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : kDefaultRounds;
    return bench::RunInOwnFolder(L"velmora-file-list-", [&](const std::filesystem::path& Folder) {
        return Measure(Folder, rounds);
    });
}
