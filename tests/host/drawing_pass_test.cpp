// The drawing pass against the in-memory edit control: which runs are drawn where, in
// which colours, for the cases where keys overlap, lines are cut and text is special.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "fake_edit.h"

namespace {

constexpr TColor W = TFakeEdit::BackColor;  // the memo's own colour: brush and reset font

// A memo whose rules mark words through OnDraw, as an application would.
class Pass : public testing::Test {
  protected:
    void SetUp() override {
        memo.SetColorLimMax(64);
        memo.OnDraw = [this](TObject* Sender, const wchar_t* FromPos, std::span<TKeyDescr> A,
                             int& ItemsCount) {
            const std::wstring_view text(FromPos);
            for (const auto& [word, color] : marks[static_cast<TColorRule*>(Sender)]) {
                for (std::size_t at = text.find(word); at != std::wstring_view::npos;
                     at = text.find(word, at + word.size())) {
                    if (ItemsCount == static_cast<int>(A.size())) return;
                    A[ItemsCount++] = TKeyDescr{
                        static_cast<int>(at), static_cast<int>(at + word.size() - 1), color, 0, 0};
                }
            }
        };
    }

    TColorRule* AddRule(std::uint8_t zorder) {
        TColorRule* rule = memo.ColorRules().Add();
        rule->SetKeyDrawingType(dtEventDraw);
        rule->SetZOrder(zorder);
        return rule;
    }
    void Mark(TColorRule* rule, std::wstring word, TColor color) {
        marks[rule].emplace_back(std::move(word), color);
    }
    std::vector<TDrawCall> Draw(const std::wstring& text, bool oneLine = false) {
        memo.SetText(text);
        memo.Canvas.Calls.clear();
        memo.DrawKeys(oneLine);
        return memo.Canvas.Calls;
    }

    TFakeEdit memo;
    std::map<TColorRule*, std::vector<std::pair<std::wstring, TColor>>> marks;
};

TDrawCall Drawn(int col, int line, std::wstring text, TColor color) {
    return TDrawCall{col * 8, line * 16, std::move(text), color, W, false};
}

TEST_F(Pass, DrawsEachKeyAtItsCharactersInItsColour) {
    Mark(AddRule(1), L"key", clRed);
    EXPECT_EQ(Draw(L"ab key cd\r\nkey"),
              (std::vector<TDrawCall>{Drawn(3, 0, L"key", clRed), Drawn(0, 1, L"key", clRed)}));
    EXPECT_EQ(memo.CaretHides, 1);
    EXPECT_EQ(memo.CaretShows, 1);
    EXPECT_EQ(memo.Canvas.FontsTaken, 1);
}

TEST_F(Pass, NothingInViewDrawsNothingButStillHidesAndShowsTheCaret) {
    Mark(AddRule(1), L"key", clRed);
    EXPECT_TRUE(Draw(L"no such word here").empty());
    EXPECT_EQ(memo.CaretHides, 1);
    EXPECT_EQ(memo.CaretShows, 1);
}

TEST_F(Pass, HigherPriorityWinsAndAtEqualPriorityTheLaterRule) {
    TColorRule* longer = AddRule(2);
    TColorRule* inner = AddRule(1);
    Mark(longer, L"abcdef", clBlue);
    Mark(inner, L"cd", clRed);
    EXPECT_EQ(Draw(L"abcdef"), (std::vector<TDrawCall>{Drawn(0, 0, L"abcdef", clBlue)}));
    inner->SetZOrder(2);
    EXPECT_EQ(Draw(L"abcdef"),
              (std::vector<TDrawCall>{Drawn(0, 0, L"ab", clBlue), Drawn(2, 0, L"cd", clRed),
                                      Drawn(4, 0, L"ef", clBlue)}));
}

TEST_F(Pass, SelectedTextKeepsTheControlsColoursAndKeysKeepTheirsToItsEdges) {
    Mark(AddRule(1), L"abcdef", clBlue);
    memo.SetSel(2, 2);
    EXPECT_EQ(Draw(L"abcdef"),
              (std::vector<TDrawCall>{Drawn(0, 0, L"ab", clBlue), Drawn(4, 0, L"ef", clBlue)}));
}

TEST_F(Pass, TabsAreNeverOverdrawnWhenTheControlWantsThem) {
    Mark(AddRule(1), L"a\tb", clGreen);
    EXPECT_EQ(Draw(L"a\tb"), (std::vector<TDrawCall>{Drawn(0, 0, L"a\tb", clGreen)}));
    memo.SetWantTabs(true);
    EXPECT_EQ(Draw(L"a\tb"),
              (std::vector<TDrawCall>{Drawn(0, 0, L"a", clGreen), Drawn(2, 0, L"b", clGreen)}));
}

TEST_F(Pass, ALineCutByTheBottomStaysPlain) {
    Mark(AddRule(1), L"key", clRed);
    memo.SetClientHeight(40);  // lines 0 and 1 whole, line 2 cut
    EXPECT_EQ(Draw(L"key\r\nkey\r\nkey"),
              (std::vector<TDrawCall>{Drawn(0, 0, L"key", clRed), Drawn(0, 1, L"key", clRed)}));
    memo.SetClientHeight(32);  // line 1 ends exactly at the bottom
    EXPECT_EQ(Draw(L"key\r\nkey\r\nkey"), (std::vector<TDrawCall>{Drawn(0, 0, L"key", clRed)}));
}

TEST_F(Pass, KeyMaxHeightScansLinesAboveTheWindow) {
    TColorRule* rule = AddRule(1);
    Mark(rule, L"/*\r\nkey*/", clGreen);
    memo.SetFirstVisibleLine(2);
    const std::wstring text = L"x\r\n/*\r\nkey*/\r\nz";
    EXPECT_TRUE(Draw(text).empty()) << "one line high: the key's start is not scanned";
    rule->SetKeyMaxHeight(3);
    // A run across a line break is drawn line by line; its first piece lies above the top.
    EXPECT_EQ(Draw(text), (std::vector<TDrawCall>{TDrawCall{0, -16, L"/*", clGreen, W, false},
                                                  Drawn(0, 0, L"key*/", clGreen)}));
}

TEST_F(Pass, OneLineDrawsOnlyTheCaretsLine) {
    Mark(AddRule(1), L"key", clRed);
    memo.SetSel(6, 0);
    EXPECT_EQ(Draw(L"key\r\nkey\r\nkey", true),
              (std::vector<TDrawCall>{Drawn(0, 1, L"key", clRed)}));
}

TEST_F(Pass, ARunEndingWithItsLineBreakIsDrawnWithoutIt) {
    Mark(AddRule(1), L"key\r\n", clRed);
    Mark(AddRule(1), L"z", clBlue);
    EXPECT_EQ(Draw(L"key\r\nz"),
              (std::vector<TDrawCall>{Drawn(0, 0, L"key", clRed), Drawn(0, 1, L"z", clBlue)}));
}

TEST_F(Pass, HotSpotMarkersAreBlocksAndTheTextBetweenThemIsUnderlined) {
    memo.HotSpot().SetActive(true);
    memo.HotSpot().SetMarkerColor(clYellow);
    Mark(AddRule(1), L"key", clRed);
    const std::wstring text = std::wstring(L"key \x1e") + L"abc\x1f now";
    EXPECT_EQ(Draw(text), (std::vector<TDrawCall>{
                              Drawn(0, 0, L"key", clRed),
                              TDrawCall{32, 0, L"\x1e", clYellow, clYellow, false},
                              TDrawCall{40, 0, L"abc", clBlue, W, true},
                              TDrawCall{64, 0, L"\x1f", clYellow, clYellow, false},
                          }));
    memo.HotSpot().SetUnderlined(false);
    EXPECT_FALSE(Draw(text)[2].Underlined);
}

TEST_F(Pass, AnUnclosedHotSpotColoursNothingAndKeepsTheKeysBeforeIt) {
    memo.HotSpot().SetActive(true);
    Mark(AddRule(1), L"key", clRed);
    EXPECT_EQ(Draw(L"key \x1e abc key"),
              (std::vector<TDrawCall>{Drawn(0, 0, L"key", clRed), Drawn(10, 0, L"key", clRed)}));
}

TEST_F(Pass, AHotSpotAcrossALineBreakIsDrawnAsPlainPieces) {
    memo.HotSpot().SetActive(true);
    memo.HotSpot().SetMarkerColor(clYellow);
    EXPECT_EQ(Draw(L"\x1e"
                   L"ab\r\ncd\x1f"),
              (std::vector<TDrawCall>{
                  TDrawCall{0, 0, L"\x1e", clYellow, clYellow, false},
                  TDrawCall{8, 0, L"ab", clBlue, W, false},
                  TDrawCall{0, 16, L"cd", clBlue, W, false},
                  TDrawCall{16, 16, L"\x1f", clYellow, clYellow, false},
              }));
}

TEST_F(Pass, TheCaretLineKeyOfRedrawAlwaysRepaintsTheLineUpToTheCaret) {
    memo.SetRedrawAlways(true);
    Mark(AddRule(1), L"key", clRed);
    memo.SetSel(7, 0);
    EXPECT_EQ(Draw(L"x\r\nab key"),
              (std::vector<TDrawCall>{Drawn(0, 1, L"ab ", TFakeEdit::FontColor),
                                      Drawn(3, 1, L"key", clRed)}));
}

TEST_F(Pass, RunsOnlyWhenItCanColourAnything) {
    EXPECT_TRUE(Draw(L"text").empty());
    EXPECT_EQ(memo.Passes, 0) << "no rule and no hot spots";
    EXPECT_EQ(memo.CaretHides, 0);
    Mark(AddRule(1), L"text", clRed);
    memo.SetWin4OrLater(false);
    EXPECT_TRUE(Draw(L"text").empty());
    EXPECT_EQ(memo.Passes, 0) << "an old system";
}

TEST_F(Pass, TheTextBufferGrowsWithTheSpanOnly) {
    Mark(AddRule(1), L"key", clRed);
    Draw(std::wstring(2045, L'x'));
    EXPECT_EQ(memo.TextBufSize(), 2048);
    Draw(std::wstring(2046, L'x'));
    EXPECT_EQ(memo.TextBufSize(), 2046 + 1024);
    std::wstring big;
    for (int i = 0; i < 5000; ++i)
        big += L"a long document line\r\n";
    Draw(big);
    EXPECT_LT(memo.TextBufSize(), 4096) << "only the visible lines are copied";
}

TEST_F(Pass, ASelectAllInABigDocumentMapsOnlyTheVisibleLines) {
    Mark(AddRule(1), L"key", clRed);
    std::wstring big;
    for (int i = 0; i < 100000; ++i)
        big += L"key line\r\n";
    memo.SetSel(0, static_cast<int>(big.size()));
    EXPECT_TRUE(Draw(big).empty());
    EXPECT_LT(memo.ColorMapSize(), 1000);
}

TEST_F(Pass, InSteadyStateAPassAllocatesNothing) {
    TColorRule* rule = AddRule(1);
    Mark(rule, L"key", clRed);
    memo.HotSpot().SetActive(true);
    memo.SetWantTabs(true);
    memo.SetRedrawAlways(true);
    std::wstring text;
    for (int i = 0; i < 40; ++i)
        text +=
            L"\tkey \x1e"
            L"spot\x1f key line\r\n";
    memo.SetSel(20, 30);
    memo.SetText(text);
    memo.Canvas.Record = false;
    memo.DrawKeys(false);
    memo.DrawKeys(false);  // the rules are prepared every other pass
    memo.Canvas.TextOuts = 0;
    StartCountingAllocations();
    memo.DrawKeys(false);
    memo.DrawKeys(false);
    const int allocations = StopCountingAllocations();
    EXPECT_GT(memo.Canvas.TextOuts, 100);
    EXPECT_EQ(allocations, 0);
}

}  // namespace

namespace {

TEST(PassWithKeywords, KeywordKeysAreHandedToOnDrawKeyInsteadOfDrawn) {
    TFakeEdit memo;
    TColorRule* rule = memo.ColorRules().Add();
    rule->SetKeyDrawingType(dtKeyShow);
    rule->Keywords().Add(L"<B>;red");
    rule->SetZOrder(1);
    rule->SetPartWord(true);
    struct THanded {
        std::wstring Key;
        TRect Rect;
        TColor KColor;
        bool operator==(const THanded&) const = default;
    };
    std::vector<THanded> handed;
    memo.OnDrawKey = [&](TCanvas*, const std::wstring& Key, TRect Rect, TColor KColor) {
        handed.push_back(THanded{Key, Rect, KColor});
    };
    memo.SetText(L"x <b> y\r\n<B>");
    memo.DrawKeys(false);
    EXPECT_TRUE(memo.Canvas.Calls.empty());
    EXPECT_EQ(handed, (std::vector<THanded>{{L"<b>", TRect{16, 0, 40, 16}, TFakeEdit::FontColor},
                                            {L"<B>", TRect{0, 16, 24, 32}, TFakeEdit::FontColor}}));
    memo.OnDrawKey = nullptr;
    memo.DrawKeys(false);
    ASSERT_EQ(memo.Canvas.Calls.size(), 2u);
    EXPECT_EQ(memo.Canvas.Calls[0].FontColor, clRed);
}

}  // namespace
