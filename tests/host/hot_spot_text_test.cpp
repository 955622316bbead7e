#include "controls/colmemo/hot_spot_text.h"

#include <gtest/gtest.h>

namespace {

constexpr wchar_t B = 30;
constexpr wchar_t E = 31;

// Builds a line from a pattern where '[' and ']' stand for the begin and end markers.
std::wstring Line(std::wstring pattern, wchar_t begin = B, wchar_t end = E) {
    for (wchar_t& c : pattern) {
        if (c == L'[') c = begin;
        if (c == L']') c = end;
    }
    return pattern;
}

struct ClickCase {
    const wchar_t* line;
    int column;
    std::optional<std::wstring> text;  // nothing: not inside, the parent's cursor
};

TEST(HotSpotText, ThePointerAndTheClickFollowTheMarkers) {
    const ClickCase cases[] = {
        {L"go [here] now", 4, L"here"},  // the h
        {L"go [here] now", 6, L"here"},  // the r
        {L"go [here] now", 8, L"here"},  // the end marker itself
        {L"go [here] now", 0, {}},       // 'go '
        {L"go [here] now", 3, {}},       // the begin marker
        {L"go [here] now", 10, {}},      // ' now'
        {L"go [here] now", 13, {}},      // right of the line's end
        {L"[abc]xyz]", 6, L"abc]xyz"},   // end markers passed over stay
        {L"here] now", 2, L"here"},      // the begin marker stood on an earlier line
        {L"[]", 1, L""},                 // markers side by side
        {L"abc", 1, {}},
    };
    for (const ClickCase& c : cases) {
        const std::wstring line = Line(c.line);
        const std::optional<std::wstring> expected =
            c.text ? std::optional<std::wstring>(Line(*c.text)) : std::nullopt;
        EXPECT_EQ(HotSpotClickText(line, c.column, B, E), expected)
            << "column " << c.column << " of " << testing::PrintToString(std::wstring(c.line));
        EXPECT_EQ(
            IsInsideHotSpot(
                std::wstring_view(line).substr(std::min<std::size_t>(c.column, line.size())), B, E),
            c.text.has_value());
    }
}

TEST(HotSpotText, SameMarkerForBothEnds) {
    const std::wstring line = L"say MhiM";
    EXPECT_EQ(HotSpotClickText(line, 0, L'M', L'M'), L"say ");  // any later marker will do
    EXPECT_EQ(HotSpotClickText(line, 5, L'M', L'M'), L"hi");
    EXPECT_EQ(HotSpotClickText(line, 7, L'M', L'M'), L"hi");
}

TEST(HotSpotText, ColumnsOutsideTheLineReportNothing) {
    EXPECT_EQ(HotSpotClickText(Line(L"[a]"), -1, B, E), std::nullopt);
    EXPECT_EQ(HotSpotClickText(Line(L"[a]"), 9, B, E), std::nullopt);
}

}  // namespace
