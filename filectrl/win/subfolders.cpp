/*
 * Reads folder names with the Win32 find calls: a listing keeps the entries that pass the filter
 * and then sorts them, a lookup takes the first match, and both come back empty when the search
 * cannot be opened.
 */
#include "filectrl/win/subfolders.h"

#include <windows.h>

#include "filectrl/win/explorer_order.h"
#include "platform/win/win_handles.h"

namespace {

bool Listed(const WIN32_FIND_DATAW& Found) {
    // The directories-only search is a hint that a file system may ignore, so files can turn up
    // here.
    if (!(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    if (Found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) return false;
    const std::wstring_view name = Found.cFileName;
    return name != L"." && name != L"..";
}

}  // namespace

std::vector<std::wstring> ReadSubfolders(const std::wstring& Path) {
    std::vector<std::wstring> names;
    const std::wstring pattern = Path + (Path.ends_with(L'\\') ? L"*" : L"\\*");
    WIN32_FIND_DATAW found;
    const TFindHandle search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                              FindExSearchLimitToDirectories, nullptr, 0));
    if (!search.Valid()) return names;
    do {
        if (Listed(found)) names.emplace_back(found.cFileName);
    } while (FindNextFileW(search.Get(), &found));
    SortInExplorerOrder(names);
    return names;
}

int CompareFolderNames(const std::wstring& A, const std::wstring& B) {
    return CompareInExplorerOrder(A, B);
}

// Only the last part of the path comes back, and a trailing backslash makes the search fail.
std::wstring NameOnDisk(const std::wstring& Path) {
    WIN32_FIND_DATAW found;
    const TFindHandle search(FindFirstFileW(Path.c_str(), &found));
    if (!search.Valid()) return {};
    return found.cFileName;
}
