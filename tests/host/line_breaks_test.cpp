// What the edit control is given: every line broken by CR LF, whatever broke it before.
#include <gtest/gtest.h>

#include <string>

#include "platform/line_breaks.h"

namespace {

TEST(LineBreaks, EveryLoneCrAndLfBecomesCrLf) {
    const struct {
        std::wstring In;
        std::wstring Out;
    } cases[] = {
        {L"", L""},
        {L"no break", L"no break"},
        {L"a\r\nb\r\n", L"a\r\nb\r\n"},
        {L"line3\rline4", L"line3\r\nline4"},
        {L"a\nb\n", L"a\r\nb\r\n"},
        {L"\r", L"\r\n"},
        {L"\n", L"\r\n"},
        {L"\r\r\n\n\r", L"\r\n\r\n\r\n\r\n"},
        {L"a\n\rb", L"a\r\n\r\nb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithCrLfBreaks(c.In), c.Out) << testing::PrintToString(c.In);
        EXPECT_EQ(HasCrLfBreaksOnly(c.In), c.In == c.Out) << testing::PrintToString(c.In);
    }
}

}  // namespace
