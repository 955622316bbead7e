// Explorer's order against the system's own StrCmpLogicalW, which it must reproduce.
#include "filectrl/win/explorer_order.h"

#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

int Sign(int Value) {
    // Gives exactly -1, 0 or 1: for 7 it is 1 - 0, for -7 it is 0 - 1. The tests compare results
    // with EXPECT_EQ, so the size of a difference must not count.
    return (Value > 0) - (Value < 0);
}

// StrCmpLogicalW's order, its ties in the order of the code units.
int Reference(const std::wstring& A, const std::wstring& B) {
    const int logical = Sign(StrCmpLogicalW(A.c_str(), B.c_str()));
    // For "a" and "A" the system reports a tie, and the code units 0x61 and 0x41 then give 1.
    // Without this step, names that tie could be sorted either way and two sorted lists could not
    // be compared.
    return logical != 0 ? logical : Sign(A.compare(B));
}

TEST(ExplorerOrder, ComparesTrickyNamesAsTheSystemDoes) {
    const std::pair<const wchar_t*, const wchar_t*> pairs[] = {
        {L"a", L"A"},
        {L"01", L"1"},
        {L"a01", L"a1"},
        {L"page2.html", L"page10.html"},
        {L"1", L"a"},
        {L"1", L" "},
        {L"1", L"."},
        {L"1", L"-"},
        {L"1", L"_"},
        {L"+1", L"1"},
        {L"a 1", L"a1"},
        {L"a.b", L"a b"},
        {L"a-b", L"ab"},
        {L"-", L"'"},
        {L"e", L"\u00e9"},
        {L"\u00e9", L"f"},
        {L"\u00e9", L"\u00c9"},
        {L"ss", L"\u00df"},
        {L"\u00df", L"t"},
        {L"\u3042", L"\u30a2"},
        {L"\u65e5\u672c", L"\u3042"},
        {L"\uff11", L"1"},
        {L"\uff12", L"\uff11\uff10"},
        {L"\u00b2", L"2"},
        {L"\u0663", L"3"},
        {L"a1b", L"a1"},
        {L"File1.htm", L"file2.htm"},
    };
    for (const auto& [a, b] : pairs) {
        EXPECT_EQ(CompareInExplorerOrder(a, b), Reference(a, b))
            << testing::PrintToString(std::wstring(a)) << " "
            << testing::PrintToString(std::wstring(b));
        // The swapped call catches an order that is right one way round but does not reverse its
        // sign.
        EXPECT_EQ(CompareInExplorerOrder(b, a), Reference(b, a));
    }
}

// Swedish puts ö and å after z, as the thread's locale says, not the user's.
TEST(ExplorerOrder, FollowsTheThreadsLocale) {
    const LCID kept = GetThreadLocale();
    ASSERT_TRUE(SetThreadLocale(MAKELCID(MAKELANGID(LANG_SWEDISH, SUBLANG_SWEDISH), SORT_DEFAULT)));
    std::vector<std::wstring> names = {L"\u00f6l", L"zon", L"\u00e5r", L"ost"};
    std::vector<std::wstring> expected = names;
    std::sort(expected.begin(), expected.end(),
              [](const std::wstring& A, const std::wstring& B) { return Reference(A, B) < 0; });
    SortInExplorerOrder(names);
    const int compared = CompareInExplorerOrder(L"\u00f6", L"z");
    // Both sorts and the single comparison must run before this, while Swedish is in force. Later
    // tests on this thread need the former locale back.
    SetThreadLocale(kept);
    // The order is also spelled out, because names and expected would still agree if both ignored
    // the locale. With ö sorted as a kind of o, it would come before z and compared would be -1.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"ost", L"zon", L"\u00e5r", L"\u00f6l"}));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(compared, 1);
}

// Returns at most Count names, distinct and shuffled; those with long numbers and duplicates are
// dropped. The fixed seed repeats the list from run to run.
std::vector<std::wstring> TrickyNames(int Count) {
    const std::vector<std::wstring> pieces = {
        L"a",      L"A",      L"b",      L"B",      L"m",      L"Z",      L" ",
        L".",      L"-",      L"_",      L"'",      L"(",      L")",      L"!",
        L"~",      L"+",      L",",      L"\u00e9", L"\u00c9", L"e",      L"\u00df",
        L"ss",     L"\u00f6", L"\u00d6", L"\u00e6", L"\u0131", L"\u0130", L"\u65e5",
        L"\u672c", L"\u3042", L"\u30a2", L"\uff71", L"\uff11", L"\u00b2", L"\u0663",
        L"\ufb01", L"0",      L"00",     L"007",    L"9",      L"10"};
    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::vector<std::wstring> names;
    for (int n = 0; n < Count; ++n) {
        std::wstring name;
        for (int k = std::uniform_int_distribution<int>(1, 7)(random); k > 0; --k) {
            // About one piece in four is a run of one to nine random digits, the rest come from
            // the table.
            if (random() % 4 == 0) {
                for (int d = std::uniform_int_distribution<int>(1, 9)(random); d > 0; --d)
                    name += static_cast<wchar_t>(L'0' + random() % 10);
            } else {
                name += pieces[piece(random)];
            }
        }
        // The system under Wine reads a number of more than nine digits modulo 2^32, where
        // Windows and this order read its value.
        std::size_t run = 0;
        bool longNumber = false;
        for (const wchar_t c : name) {
            // Counted on the finished name, since neighbouring pieces can join: "007" followed by
            // "1234567" makes ten digits, and the name is dropped.
            run = c >= L'0' && c <= L'9' ? run + 1 : 0;
            longNumber = longNumber || run > 9;
        }
        if (!longNumber) names.push_back(name);
    }
    // std::unique removes only neighbouring duplicates, so the names are sorted first. The shuffle
    // then undoes that order, so that the sort under test has work to do.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

TEST(ExplorerOrder, SortsGeneratedNamesAsTheSystemDoes) {
    std::vector<std::wstring> names = TrickyNames(4000);
    std::vector<std::wstring> expected = names;
    std::sort(expected.begin(), expected.end(),
              [](const std::wstring& A, const std::wstring& B) { return Reference(A, B) < 0; });
    // Neighbours are compared before the whole list is sorted, so a difference is reported as one
    // pair of names. Writing k + 1 < size() keeps an empty list from wrapping below zero.
    for (std::size_t k = 0; k + 1 < names.size(); ++k)
        ASSERT_EQ(CompareInExplorerOrder(names[k], names[k + 1]), Reference(names[k], names[k + 1]))
            << testing::PrintToString(names[k]) << " " << testing::PrintToString(names[k + 1]);
    SortInExplorerOrder(names);
    EXPECT_EQ(names, expected);
}

}  // namespace
