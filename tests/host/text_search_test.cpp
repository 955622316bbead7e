// Find Next in both directions, with whole words, at the text's ends.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "documents/text_search.h"

namespace {

// The word test handed to the searches below: the underscore counts as part of a word, so the div
// in div_x is no whole word, while the one in <div> is.
bool AsciiWordChar(wchar_t C) {
    return (C >= L'a' && C <= L'z') || (C >= L'A' && C <= L'Z') || (C >= L'0' && C <= L'9') ||
           C == L'_';
}

TEST(TextSearch, FindsForwardsAndBackwardsFromAPlace) {
    const std::wstring text = L"div divide <div> div_x div";
    //                          0   4        11    17    23
    const struct {
        const wchar_t* What;
        // Searching down, a match may start at From or later; searching up, it must end at From or
        // before. So up from 3 finds the div at 0 to 2, and up from 2 finds nothing.
        std::size_t From;
        bool Down;
        bool WholeWord;
        // Empty when there is no match, as for an empty What. A From beyond the end finds nothing
        // going down, but going up counts as the end: 1000 gives 23.
        std::optional<std::size_t> Found;
    } cases[] = {
        {L"div", 0, true, false, 0},
        {L"div", 1, true, false, 4},
        {L"div", 1, true, true, 12},
        {L"div", 13, true, true, 23},
        {L"div", 24, true, true, std::nullopt},
        {L"div", text.size(), false, false, 23},
        {L"div", 23, false, true, 12},
        {L"div", 22, false, false, 17},
        {L"div", 3, false, false, 0},
        {L"div", 2, false, false, std::nullopt},
        {L"divide", 0, true, true, 4},
        {L"text longer than the document itself", 0, true, false, std::nullopt},
        {L"", 0, true, false, std::nullopt},
        {L"div", 1000, true, false, std::nullopt},
        {L"div", 1000, false, false, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.From << (c.Down ? " down" : " up")
                                        << (c.WholeWord ? " whole word" : ""));
        const TTextSearch search{c.What, c.Down, c.WholeWord, AsciiWordChar};
        EXPECT_EQ(FindInText(text, c.From, search), c.Found);
    }
}

TEST(TextSearch, MatchesAtBothEndsOfTheText) {
    const TTextSearch down{L"ab", true, true, AsciiWordChar};
    const TTextSearch up{L"ab", false, true, AsciiWordChar};
    EXPECT_EQ(FindInText(L"ab", 0, down), 0u);
    EXPECT_EQ(FindInText(L"ab", 2, up), 0u);
    EXPECT_EQ(FindInText(L"x ab", 0, down), 2u);
    // The pairs at 0 and 2 touch other letters, so 5 is the first whole word; the next line
    // mirrors this going up.
    EXPECT_EQ(FindInText(L"abab ab", 0, down), 5u);
    EXPECT_EQ(FindInText(L"ab abab", 7, up), 0u);
}

}  // namespace
