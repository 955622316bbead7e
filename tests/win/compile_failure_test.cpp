// A rule whose keys the memory cannot hold compiled, on the real control: the memo
// reports nothing and goes on drawing the keys of its other rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/colmemo/win/color_memo.h"
#include "platform/win/forms.h"
#include "tests/host/color_rules_probe.h"
#include "win_test_support.h"

namespace {

TEST(CompileFailure, AKeyTooLargeToCompileLeavesItsRuleWithoutKeysAndIsNotReported) {
    TRecordingDialogs dialogs;
    TForm form(Application);
    form.SetClientSize(400, 100);
    TColorMemo memo(&form);
    memo.SetBounds(0, 0, 400, 100);
    memo.SetParent(&form);
    TColorRule* tags = memo.ColorRules().Add();
    TColorRule* huge = memo.ColorRules().Add();
    for (TColorRule* rule : {tags, huge}) {
        rule->SetKeyDrawingType(dtKeyShow);
        rule->SetZOrder(1);
        rule->SetPartWord(true);
    }
    tags->Keywords().Add(L"<HTML>;blue");
    // 300 MB as text: compiling it takes several times that, more than a 32-bit process
    // has room for.
    huge->Keywords().Add(std::wstring(150'000'000, L'k'));
    form.Show();
    memo.SetText(L"<HTML> kkk");
    for (int pass = 0; pass < 4; ++pass) {
        InvalidateRect(memo.Handle(), nullptr, TRUE);
        UpdateWindow(memo.Handle());
        PumpMessages();
    }
    EXPECT_EQ(dialogs.ErrorBoxes, std::vector<std::wstring>{});
    EXPECT_TRUE(TColorRuleProbe::KeyTable(*huge).empty());
    ASSERT_EQ(TColorRuleProbe::KeyTable(*tags).size(), 1u);
    const DWORD end = static_cast<DWORD>(SendMessageW(memo.Handle(), EM_POSFROMCHAR, 6, 0));
    const int height = memo.Canvas().TextMetrics().tmHeight;
    EXPECT_GT(TWindowPixels(memo.Handle(), RECT{0, 0, static_cast<short>(LOWORD(end)), height})
                  .Count(RGB(0, 0, 255)),
              0);
    form.Hide();
}

}  // namespace
