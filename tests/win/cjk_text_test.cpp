// Japanese and Chinese text in the memo. Its font has no such characters: the edit control
// draws them in the font Uniscribe falls back to for their script, which under Wine is the
// one scripts/wine-cjk-fonts.sh names in the prefix. Each must come out as a glyph, not as
// the box of a missing one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "editor_windows.h"
#include "win_test_support.h"

namespace {

bool SamePixels(const TWindowPixels& A, const TWindowPixels& B) {
    if (A.Size() != B.Size()) return false;
    for (std::size_t i = 0; i < A.Size(); ++i) {
        if (A.At(i) != B.At(i)) return false;
    }
    return true;
}

TEST(CjkText, KanaHanAndTheirPunctuationShowInTheMemo) {
    TWorkingFolder folder{L"velmora-cjk-"};
    TRecordingDialogs dialogs;
    auto form = FreshMainWindow();
    form->Show();
    TColorMemo& memo = *form->ColorMemo1;
    // Without the focus the memo has no caret to blink into the pixels.
    SetFocus(nullptr);
    const RECT firstCharacter{0, 0, 24, 20};
    const auto drawn = [&](const std::wstring& Text) {
        memo.SetText(Text);
        PumpMessages();
        return TWindowPixels(memo.Handle(), firstCharacter);
    };
    // A character of the private use area: no font has a glyph for it.
    const TWindowPixels box = drawn(L"\uE000");
    const TWindowPixels nothing = drawn(L" ");
    ASSERT_FALSE(SamePixels(box, nothing)) << "a missing glyph draws no box here";
    for (const wchar_t c : std::wstring(L"\u3042\u30AB\u65E5\u672C\u4E2D\u6587\uFF08\uFF09"
                                        L"\u3001\u3002\u300C\u300D")) {
        char code[8];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        SCOPED_TRACE(code);
        const TWindowPixels glyph = drawn(std::wstring(1, c));
        EXPECT_FALSE(SamePixels(glyph, box)) << "drawn as the box of a missing glyph";
        EXPECT_FALSE(SamePixels(glyph, nothing)) << "not drawn";
    }
}

}  // namespace
