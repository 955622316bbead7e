/*
 * Pins the built-in keyword list, by total size and sample lines, and the limit on key length at
 * its exact edge.
 */
#include "app/default_keywords.h"

#include <gtest/gtest.h>

#include <string>

TEST(DefaultKeywords, ThirteenLinesOf185BytesWithTheirLineEnds) {
    std::wstring file;
    for (const wchar_t* line : DefaultKeywords)
        file += std::wstring(line) + L"\r\n";
    EXPECT_EQ(file.size(), 185u);
    EXPECT_EQ(std::wstring(DefaultKeywords[3]), L"</BODY>; blue");
    EXPECT_EQ(std::wstring(DefaultKeywords[11]), L"<A HREF; Red");
    EXPECT_EQ(std::wstring(KeywordFileTitle), L"Tagloom.dat");
}

TEST(KeyLength, OnlyTheKeyBeforeTheFirstSemicolonCounts) {
    const std::wstring longest(MaxKeyLength, L'k');
    struct TCase {
        std::wstring Entry;
        bool TooLong;
    };
    // In the fifth case the key is the three characters before the semicolon, so twice the limit
    // after it does no harm.
    const TCase cases[] = {
        {longest, false},
        {longest + L"k", true},
        {longest + L";red", false},
        {longest + L"k;red", true},
        {L"<b>;" + longest + longest, false},
        {L"<b>\n" + longest, true},  // LF line ends: the whole file is one key
        {L"", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(KeyTooLong(c.Entry), c.TooLong) << c.Entry.size() << " characters";
}
