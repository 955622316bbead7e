#include "filectrl/win/explorer_order.h"

#include <windows.h>

#include "filectrl/natural_order.h"

namespace {

// StrCmpLogicalW compares the characters outside numbers one at a time, each as a string
// of one character in the thread's locale, ignoring case.
TCharOrder SystemCharOrder() {
    return [locale = GetThreadLocale()](wchar_t A, wchar_t B) {
        return CompareStringW(locale, NORM_IGNORECASE, &A, 1, &B, 1) - CSTR_EQUAL;
    };
}

}  // namespace

int CompareInExplorerOrder(const std::wstring& A, const std::wstring& B) {
    return CompareNaturally(A, B, SystemCharOrder());
}

void SortInExplorerOrder(std::vector<std::wstring>& Names) {
    SortNaturally(Names, SystemCharOrder());
}
