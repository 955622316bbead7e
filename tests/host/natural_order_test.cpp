#include "filectrl/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

wchar_t FoldAscii(wchar_t C) {
    return C >= L'A' && C <= L'Z' ? C + (L'a' - L'A') : C;
}

// Letters in any case, everything else by its code.
int CaseBlind(wchar_t A, wchar_t B) {
    return static_cast<int>(FoldAscii(A)) - static_cast<int>(FoldAscii(B));
}

struct TPair {
    const wchar_t* A;
    const wchar_t* B;
    int Expected;
};

TEST(NaturalOrder, ComparesNumbersByValueAndTiesByCodeUnits) {
    const TPair cases[] = {
        {L"page2", L"page10", -1},
        {L"page10", L"page10", 0},
        {L"a9z", L"a10a", -1},
        // Leading zeros leave the value as it is; the tie goes to the code units.
        {L"a01", L"a1", -1},
        {L"a1", L"a01", 1},
        {L"a01b", L"a1c", -1},
        // A number comes before any other character, a space or a mark too.
        {L"1", L" ", -1},
        {L"a1", L"a.", -1},
        {L"-1", L"1", 1},
        {L"a 1", L"a1", 1},
        // A name that begins another comes first.
        {L"a1", L"a1b", -1},
        {L"", L"a", -1},
        {L"page", L"page1", -1},
        // Case alone decides nothing but the tie.
        {L"B", L"a", 1},
        {L"A", L"a", -1},
        {L"File1", L"file2", -1},
        // Numbers compare by value however long they are, as time stamps in names are.
        {L"x4294967296", L"x0", 1},
        {L"x2147483648", L"x1", 1},
        {L"x2147483647", L"x2147483648", -1},
        {L"photo20261222131415", L"photo20261222131416", -1},
        {L"x99999999999999999999", L"x100000000000000000000", -1},
        {L"x12345678901234567890", L"x12345678901234567891", -1},
        {L"x0012345678901234567890", L"x12345678901234567890", -1},
        {L"x1234567890123456789012345b", L"x1234567890123456789012345a", 1},
    };
    for (const TPair& c : cases) {
        EXPECT_EQ(CompareNaturally(c.A, c.B, CaseBlind), c.Expected)
            << testing::PrintToString(std::wstring(c.A)) << " "
            << testing::PrintToString(std::wstring(c.B));
        EXPECT_EQ(CompareNaturally(c.B, c.A, CaseBlind), -c.Expected);
    }
}

TEST(NaturalOrder, AsksTheCharacterOrderOnlyAboutDifferentCharacters) {
    int asked = 0;
    const TCharOrder reversed = [&](wchar_t A, wchar_t B) {
        ++asked;
        EXPECT_NE(A, B);
        return static_cast<int>(B) - static_cast<int>(A);
    };
    EXPECT_EQ(CompareNaturally(L"abc12x", L"abc12y", reversed), 1);
    EXPECT_EQ(asked, 1);
    std::vector<std::wstring> names = {L"ab", L"b", L"a", L"ba", L"a2", L"a10"};
    SortNaturally(names, reversed);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"b", L"ba", L"a", L"a2", L"a10", L"ab"}));
}

// The sort goes by ranks of characters and by numbers packed into keys; it must give the
// order of the comparison, on names full of ties, negative numbers and characters beyond
// the first 256.
TEST(NaturalOrder, SortsAsItCompares) {
    const std::vector<std::wstring> pieces = {
        L"a",          L"A",          L"b",          L"B",          L"z",
        L" ",          L".",          L"-",          L"\u00e9",     L"\u65e5",
        L"0",          L"00",         L"7",          L"007",        L"10",
        L"2147483647", L"2147483648", L"4294967296", L"4294967297", L"99999999999999999999"};
    std::mt19937 random(7);
    std::vector<std::wstring> names;
    for (int n = 0; n < 3000; ++n) {
        std::wstring name;
        for (int k = std::uniform_int_distribution<int>(1, 6)(random); k > 0; --k)
            name +=
                pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::shuffle(names.begin(), names.end(), random);

    std::vector<std::wstring> expected = names;
    std::sort(expected.begin(), expected.end(), [](const std::wstring& A, const std::wstring& B) {
        return CompareNaturally(A, B, CaseBlind) < 0;
    });
    SortNaturally(names, CaseBlind);
    EXPECT_EQ(names, expected);
}

TEST(NaturalOrder, SortsNoNamesAndEmptyNames) {
    std::vector<std::wstring> names;
    SortNaturally(names, CaseBlind);
    EXPECT_TRUE(names.empty());
    names = {L"1", L"", L"a"};
    SortNaturally(names, CaseBlind);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"", L"1", L"a"}));
}

}  // namespace
