/*
 * Checks the built-in keyword lines against fixed values: their total length in characters with CR
 * LF after each, two entries and the title.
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
