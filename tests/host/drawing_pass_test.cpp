// The drawing pass against the in-memory edit control: which runs are drawn where, in
// which colours, for the cases where keys overlap, lines are cut and text is special.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/default_keywords.h"
#include "color_rules_probe.h"
#include "counting_allocator.h"
#include "fake_edit.h"
#include "memo_core_probe.h"

namespace {

constexpr TColor W = TFakeEdit::BackColor;  // the memo's own colour: brush and reset font

// A memo whose rules mark words through OnDraw, as an application would.
class Pass : public testing::Test {
  protected:
    void SetUp() override {
        memo.SetColorLimMax(64);
        memo.OnDraw = [this](TObject* Sender, const wchar_t* FromPos, std::span<TKeyDescr> A,
                             int& ItemsCount) {
            // The view takes its length from the terminating zero, so the search sees the span's
            // text up to the first #0 and at names an offset from FromPos, not from the start of
            // the document.
            const std::wstring_view text(FromPos);
            for (const auto& [word, color] : marks[static_cast<TColorRule*>(Sender)]) {
                // The search resumes behind each match, so matches of one word never overlap.
                // Words must not be empty: the search would then stand still and add keys until A
                // is full.
                for (std::size_t at = text.find(word); at != std::wstring_view::npos;
                     at = text.find(word, at + word.size())) {
                    // A has a fixed size. Once it is full the handler gives up, which also drops
                    // the words not yet looked for.
                    if (ItemsCount == static_cast<int>(A.size())) return;
                    // Both ends are inclusive: L"key" found at offset 3 is reported as 3 to 5.
                    A[ItemsCount++] = TKeyDescr{
                        static_cast<int>(at), static_cast<int>(at + word.size() - 1), color, 0, 0};
                }
            }
        };
    }

    // Whatever a test draws, the pass asks the control nothing out of range and draws only
    // the document's own characters where the control shows them.
    void TearDown() override {
        EXPECT_EQ(memo.Misuses, std::vector<std::string>{});
        EXPECT_EQ(memo.Misdrawn, std::vector<std::string>{});
    }

    // The returned pointer is also the rule's key in marks, because OnDraw receives the rule as
    // its Sender. Of two rules over the same characters, the one with the higher zorder wins.
    TColorRule* AddRule(std::uint8_t zorder) {
        TColorRule* rule = memo.ColorRules().Add();
        rule->SetKeyDrawingType(dtEventDraw);
        rule->SetZOrder(zorder);
        return rule;
    }
    // Words add up: a second call for the same rule keeps the first word, and the handler reports
    // them in the order they were marked.
    void Mark(TColorRule* rule, std::wstring word, TColor color) {
        marks[rule].emplace_back(std::move(word), color);
    }
    // Replaces the text and runs one pass, returning a copy of just that pass's drawing. The
    // selection, the scroll position and the client height are left as the test set them, so they
    // can be set before the text exists.
    std::vector<TDrawCall> Draw(const std::wstring& text, bool oneLine = false) {
        // SetText runs no change handling, so the call to DrawKeys below is the one pass that gets
        // recorded.
        memo.SetText(text);
        memo.Canvas.Calls.clear();
        memo.DrawKeys(oneLine);
        return memo.Canvas.Calls;
    }

    TFakeEdit memo;
    // Looked up with operator[], which inserts an empty list for a rule without words. Such a rule
    // simply marks nothing.
    std::map<TColorRule*, std::vector<std::pair<std::wstring, TColor>>> marks;
};

// Turns a column and a row into the fake control's pixels, 8 wide and 16 high: column 3 of row 0
// is (24, 0). Rows count from the top of the window, so a line scrolled out above it has a
// negative row.
TDrawCall Drawn(int col, int line, std::wstring text, TColor color) {
    return TDrawCall{col * 8, line * 16, std::move(text), color, W, false};
}

TEST_F(Pass, DrawsEachKeyAtItsCharactersInItsColour) {
    Mark(AddRule(1), L"key", clRed);
    EXPECT_EQ(Draw(L"ab key cd\r\nkey"),
              (std::vector<TDrawCall>{Drawn(3, 0, L"key", clRed), Drawn(0, 1, L"key", clRed)}));
    EXPECT_EQ(memo.CaretHides, 1);
    EXPECT_EQ(memo.CaretShows, 1);
    // The memo's font is taken once for the whole pass, not once for each of the two keys.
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
    // The inner rule was added after the longer one, so at equal priority its "cd" cuts the blue
    // run in two. With priority 1 it was hidden completely.
    inner->SetZOrder(2);
    EXPECT_EQ(Draw(L"abcdef"),
              (std::vector<TDrawCall>{Drawn(0, 0, L"ab", clBlue), Drawn(2, 0, L"cd", clRed),
                                      Drawn(4, 0, L"ef", clBlue)}));
}

TEST_F(Pass, SelectedTextKeepsTheControlsColoursAndKeysKeepTheirsToItsEdges) {
    Mark(AddRule(1), L"abcdef", clBlue);
    // Selects characters 2 and 3, so the key 0 to 5 is left with the pieces 0 to 1 and 4 to 5.
    memo.SetSel(2, 2);
    EXPECT_EQ(Draw(L"abcdef"),
              (std::vector<TDrawCall>{Drawn(0, 0, L"ab", clBlue), Drawn(4, 0, L"ef", clBlue)}));
}

TEST_F(Pass, TabsAreNeverOverdrawnWhenTheControlWantsThem) {
    Mark(AddRule(1), L"a\tb", clGreen);
    EXPECT_EQ(Draw(L"a\tb"), (std::vector<TDrawCall>{Drawn(0, 0, L"a\tb", clGreen)}));
    // Now the tab at offset 1 splits the key. The second piece starts at column 2 because the fake
    // control gives a tab the width of any other character.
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
    // The marker characters are \x1e before and \x1f after the hot spot. Their font and brush
    // colours are the same, so the glyphs vanish in a solid block.
    memo.HotSpot().SetActive(true);
    memo.HotSpot().SetMarkerColor(clYellow);
    Mark(AddRule(1), L"key", clRed);
    // The literal is split after \x1e because a hex escape takes every hex digit that follows, and
    // the a, b and c of the text would become part of the character.
    const std::wstring text = std::wstring(L"key \x1e") + L"abc\x1f now";
    EXPECT_EQ(Draw(text), (std::vector<TDrawCall>{
                              Drawn(0, 0, L"key", clRed),
                              TDrawCall{32, 0, L"\x1e", clYellow, clYellow, false},
                              TDrawCall{40, 0, L"abc", clBlue, W, true},
                              TDrawCall{64, 0, L"\x1f", clYellow, clYellow, false},
                          }));
    memo.HotSpot().SetUnderlined(false);
    // Index 2 is the text "abc", after the key and the opening marker.
    EXPECT_FALSE(Draw(text)[2].Underlined);
}

TEST_F(Pass, AnUnclosedHotSpotColoursNothingAndKeepsTheKeysBeforeIt) {
    memo.HotSpot().SetActive(true);
    Mark(AddRule(1), L"key", clRed);
    // The key behind the lone marker, at column 10, is drawn as well: an opening marker without
    // its partner does not swallow the rest of the text.
    EXPECT_EQ(Draw(L"key \x1e abc key"),
              (std::vector<TDrawCall>{Drawn(0, 0, L"key", clRed), Drawn(10, 0, L"key", clRed)}));
}

TEST_F(Pass, AHotSpotAcrossALineBreakIsDrawnAsPlainPieces) {
    memo.HotSpot().SetActive(true);
    memo.HotSpot().SetMarkerColor(clYellow);
    // Both text pieces are expected without an underline, though the hot spot's underlining was
    // not switched off; on a single line the same setting underlines the text.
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
    EXPECT_EQ(Draw(L"text"), (std::vector<TDrawCall>{Drawn(0, 0, L"text", clRed)}));
    EXPECT_EQ(memo.Passes, 1);
}

TEST_F(Pass, TheTextBufferGrowsWithTheSpanOnly) {
    Mark(AddRule(1), L"key", clRed);
    Draw(std::wstring(2045, L'x'));
    EXPECT_EQ(TColorMemoCoreProbe::TextBufSize(memo), 2048);
    Draw(std::wstring(2046, L'x'));
    EXPECT_EQ(TColorMemoCoreProbe::TextBufSize(memo), 2046 + 1024);
    std::wstring big;
    for (int i = 0; i < 5000; ++i)
        big += L"a long document line\r\n";
    Draw(big);
    EXPECT_LT(TColorMemoCoreProbe::TextBufSize(memo), 4096) << "only the visible lines are copied";
}

TEST_F(Pass, ASelectAllInABigDocumentMapsOnlyTheVisibleLines) {
    Mark(AddRule(1), L"key", clRed);
    std::wstring big;
    for (int i = 0; i < 100000; ++i)
        big += L"key line\r\n";
    memo.SetSel(0, static_cast<int>(big.size()));
    EXPECT_TRUE(Draw(big).empty());
    EXPECT_LT(TColorMemoCoreProbe::ColorMapSize(memo), 1000);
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
    // Recording would copy each text into Calls, and those allocations would be counted as the
    // pass's own.
    memo.Canvas.Record = false;
    // The first passes may allocate, as buffers reach their working size here. Counting starts
    // after them.
    memo.DrawKeys(false);
    memo.DrawKeys(false);  // the rules are prepared every other pass
    memo.Canvas.TextOuts = 0;
    StartCountingAllocations();
    memo.DrawKeys(false);
    memo.DrawKeys(false);
    const int allocations = StopCountingAllocations();
    // Guards the next check: a pass that draws nothing would also allocate nothing.
    EXPECT_GT(memo.Canvas.TextOuts, 100);
    EXPECT_EQ(allocations, 0);
}

TEST_F(Pass, AnyKeyMaxHeightScansFromAtMostTheFirstDrawnLineToNoFurtherThanLineZero) {
    TColorRule* rule = AddRule(1);
    Mark(rule, L"key", clRed);
    constexpr int kLines = 8;
    std::wstring text;
    for (int line = 0; line < kLines; ++line)
        text += L"key" + std::to_wstring(line) + L"\r\n";
    for (const int height :
         {INT_MIN, INT_MIN + 1, -7, -1, 0, 1, 2, 3, 1000, INT_MAX - 1, INT_MAX}) {
        rule->SetKeyMaxHeight(height);
        for (const bool oneLine : {false, true}) {
            // The first drawn line: the first visible one, or the caret's; past the last
            // counted line only the empty line after the final break is left to show.
            for (const int first : {0, 1, 4, kLines - 1, kLines}) {
                if (oneLine && first == kLines) continue;
                SCOPED_TRACE(testing::Message() << "KeyMaxHeight " << height << ", first line "
                                                << first << (oneLine ? ", one line" : ""));
                memo.SetFirstVisibleLine(oneLine ? 0 : first);
                // Each line is "key", one digit and the break, 6 characters, so first * 6 is the
                // start of that line. A kLines above 10 would need two digits and break this.
                memo.SetSel(first * 6, 0);
                const std::int64_t above =
                    std::clamp<std::int64_t>(std::int64_t{height} - 1, 0, first);
                const int scanLine = first - static_cast<int>(above);
                // With no line left to walk, the span is the scan line alone.
                const int lastLine = oneLine ? first : first < kLines ? kLines - 1 : scanLine;
                std::vector<TDrawCall> expected;
                for (int line = scanLine; line <= lastLine && line < kLines; ++line)
                    expected.push_back(Drawn(0, line - (oneLine ? 0 : first), L"key", clRed));
                EXPECT_EQ(Draw(text, oneLine), expected);
            }
        }
    }
}

// The control learns at the start of a pass how many lines above its view the pass looks
// back over (the Windows memo lays those out): the pass reads no line above them, and
// reads as far as they reach, however high the keys.
TEST_F(Pass, ThePassReadsAsFarAboveTheViewAsItToldTheControl) {
    TColorRule* comments = memo.ColorRules().Add();
    comments->SetKeyBegEndLst(TStringList());
    comments->KeyBegEndLst().Add(L"/*;*/;green");
    std::wstring text;
    for (int line = 0; line < 200; ++line)
        text += line == 70 ? L"/* opened\r\n" : line == 150 ? L"closed */\r\n" : L"text\r\n";
    constexpr int kFirstVisible = 150;
    memo.SetFirstVisibleLine(kFirstVisible);
    memo.SetSel(static_cast<int>(text.find(L"closed")), 0);
    for (const int height : {1, 2, 65, 66, 80, 81, 100, 151, 1000, INT_MAX}) {
        SCOPED_TRACE(testing::Message() << "KeyMaxHeight " << height);
        comments->SetKeyMaxHeight(height);
        const std::vector<TDrawCall> drawn = Draw(text);
        const int above = std::min(height - 1, kFirstVisible);
        EXPECT_EQ(memo.LinesAboveAnnounced, height - 1);
        EXPECT_EQ(memo.FirstLineRead, kFirstVisible - above);
        // The comment opened 80 lines above the view shows on its first visible line.
        const bool reached = height - 1 >= kFirstVisible - 70;
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), Drawn(0, 0, L"closed */", clGreen)),
                  reached ? 1 : 0);
    }
}

// Keys that an OnDraw handler reports outside the span are drawn from the text where the
// control shows them: on the line cut by the bottom past the span's #0, which the pass
// keeps in its place, and on the lines around the caret's; below the client area they
// are not drawn.
struct TOuterKey {
    const char* Name;
    bool OneLine;
    // Selects the line that a one-line pass works on, and with it the character that Beg and End
    // count from.
    int Caret;
    int Beg;  // offsets from the span's first character, as the handler gives them
    int End;
    std::vector<TDrawCall> Drawn;
};

class KeysOutsideTheSpan : public Pass, public testing::WithParamInterface<TOuterKey> {};

TEST_P(KeysOutsideTheSpan, AreDrawnFromTheTextWhereTheControlShowsThem) {
    const TOuterKey& key = GetParam();
    AddRule(1);
    // Replaces the fixture's handler, so marks plays no part here. The rule added above exists
    // just to have OnDraw called, and it reports the key without looking at the text.
    memo.OnDraw = [&](TObject*, const wchar_t*, std::span<TKeyDescr> A, int& ItemsCount) {
        A[ItemsCount++] = TKeyDescr{key.Beg, key.End, clRed, 0, 0};
    };
    memo.SetClientHeight(40);  // lines 0 and 1 whole, line 2 cut, line 3 below
    memo.SetSel(key.Caret, 0);
    EXPECT_EQ(Draw(L"abc\r\ndef\r\nghi\r\njkl", key.OneLine), key.Drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeysOutsideTheSpan,
    testing::Values(
        TOuterKey{"OnTheCutLine", false, 1, 11, 12, {Drawn(1, 2, L"hi", clRed)}},
        TOuterKey{"AtTheSpansEnd", false, 1, 10, 12, {Drawn(0, 2, L"", clRed)}},
        TOuterKey{"IntoTheCutLine",
                  false,
                  1,
                  6,
                  11,
                  {Drawn(1, 1, L"ef", clRed), Drawn(0, 2, L"", clRed)}},
        TOuterKey{"BelowTheClientArea", false, 1, 16, 17, {}},
        TOuterKey{"PastTheText", false, 1, 16, 40, {}},
        TOuterKey{"OnALineBelowTheCaretsLine", true, 1, 6, 7, {Drawn(1, 1, L"ef", clRed)}},
        TOuterKey{"FromTheCaretsLineOn",
                  true,
                  1,
                  1,
                  6,
                  {Drawn(1, 0, L"bc", clRed), Drawn(0, 1, L"de", clRed)}},
        TOuterKey{"OnALineAboveTheCaretsLine", true, 6, -5, -4, {Drawn(0, 0, L"ab", clRed)}},
        TOuterKey{"IntoTheCaretsLine", true, 6, -2, 1, {Drawn(0, 1, L"de", clRed)}}),
    [](const testing::TestParamInfo<TOuterKey>& info) { return info.param.Name; });

// Runs that touch line breaks, from an OnDraw handler: the control shows no character of
// a break, so none is drawn, and a run reaching the text's end from an earlier line is
// drawn line by line like any run across lines.
struct TBreakRun {
    const char* Name;
    std::wstring Text;
    bool OneLine;
    int Beg;  // offsets from the span's first character, as the handler gives them
    int End;
    std::vector<TDrawCall> Drawn;
};

class RunsAtLineBreaks : public Pass, public testing::WithParamInterface<TBreakRun> {};

TEST_P(RunsAtLineBreaks, DrawNoCharacterOfABreak) {
    const TBreakRun& run = GetParam();
    AddRule(1);
    memo.OnDraw = [&](TObject*, const wchar_t*, std::span<TKeyDescr> A, int& ItemsCount) {
        A[ItemsCount++] = TKeyDescr{run.Beg, run.End, clRed, 0, 0};
    };
    EXPECT_EQ(Draw(run.Text, run.OneLine), run.Drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunsAtLineBreaks,
    testing::Values(
        TBreakRun{"ToTheTextsEndFromTheLineBefore",
                  L"a /* b\r\ncd",
                  false,
                  2,
                  100,
                  {Drawn(2, 0, L"/* b", clRed), Drawn(0, 1, L"cd", clRed)}},
        TBreakRun{"ToTheTextsEndPastAFinalBreak",
                  L"a /* b\r\ncd\r\n",
                  false,
                  2,
                  100,
                  {Drawn(2, 0, L"/* b", clRed), Drawn(0, 1, L"cd", clRed)}},
        TBreakRun{"EndingAtTheCr", L"ab\r\ncd", false, 1, 2, {Drawn(1, 0, L"b", clRed)}},
        TBreakRun{"TheBreaksLfAlone", L"ab\r\ncd", false, 3, 3, {Drawn(3, 0, L"", clRed)}},
        TBreakRun{"ALoneLfInALine", L"a\nb\r\ncd", false, 1, 1, {Drawn(1, 0, L"\n", clRed)}},
        TBreakRun{"IntoTheNextLinesBreak",
                  L"ab\r\ncd\r\nef",
                  false,
                  1,
                  7,
                  {Drawn(1, 0, L"b", clRed), Drawn(0, 1, L"cd", clRed)}},
        TBreakRun{
            "FromTheBreakOfAnEmptyLine", L"\r\n\r\ncd", false, 1, 4, {Drawn(0, 2, L"c", clRed)}},
        // The caret's line alone is the span: the run's text is copied from beyond it.
        TBreakRun{"OutsideTheSpanEndingAtTheCr",
                  L"abc\r\ndef\r\nghi",
                  true,
                  5,
                  8,
                  {Drawn(0, 1, L"def", clRed)}},
        TBreakRun{
            "OutsideTheSpanTheFinalLf", L"abc\r\ndef\r\n", true, 9, 9, {Drawn(4, 1, L"", clRed)}}),
    [](const testing::TestParamInfo<TBreakRun>& info) { return info.param.Name; });

// The control reorders the text of some lines or draws none: no key goes over them, nor a
// key handed to OnDrawKey, nor the piece of a run across line breaks.
TEST_F(Pass, NoKeyGoesOverALineTheControlDoesNotDrawInPlace) {
    memo.HotSpot().SetActive(true);
    memo.HotSpot().SetMarkerColor(clYellow);
    Mark(AddRule(1), L"key", clRed);
    TColorRule* keywords = memo.ColorRules().Add();
    keywords->SetKeyDrawingType(dtKeyShow);
    keywords->SetPartWord(true);
    keywords->SetZOrder(1);
    // The text before the semicolon is the keyword, the name after it the colour.
    keywords->Keywords().Add(L"<b>;green");
    std::vector<TDrawCall> handed;
    memo.OnDrawKey = [&](TCanvas*, const std::wstring& Key, TRect Rect, TColor) {
        // Keys handed to the handler never reach the canvas, whose check would otherwise compare
        // them with the document, so the handler has to do it.
        memo.CheckDrawn(Rect.Left, Rect.Top, Key);
        handed.push_back(TDrawCall{Rect.Left, Rect.Top, Key, clGreen, W, false});
    };
    memo.SetLineInPlace(1, false);
    memo.SetLineInPlace(3, false);
    const std::wstring text =
        L"key <b> \x1e"
        L"ab\r\n"
        L"key <b>\r\n"
        L"cd\x1f key <b>\r\n"
        L"key <b>\r\n"
        L"key <b>";
    EXPECT_EQ(Draw(text), (std::vector<TDrawCall>{
                              Drawn(0, 0, L"key", clRed),
                              TDrawCall{64, 0, L"\x1e", clYellow, clYellow, false},
                              Drawn(9, 0, L"ab", clBlue),
                              Drawn(0, 2, L"cd", clBlue),
                              TDrawCall{16, 32, L"\x1f", clYellow, clYellow, false},
                              Drawn(4, 2, L"key", clRed),
                              Drawn(0, 4, L"key", clRed),
                          }));
    EXPECT_EQ(handed,
              (std::vector<TDrawCall>{Drawn(4, 0, L"<b>", clGreen), Drawn(8, 2, L"<b>", clGreen),
                                      Drawn(4, 4, L"<b>", clGreen)}));
}

// Handlers that make the memo draw again while a pass runs: the nested pass waits for
// the running one and then runs once; a pass whose text changed under it draws no more.
struct TNestedPass {
    const char* Name;
    bool InOnDrawKey;  // else in OnDraw
    bool ChangesText;  // else calls DrawKeys
    bool EveryTime;    // else only in the first pass
    std::wstring Before;
    std::wstring After;
};

class NestedPass : public Pass, public testing::WithParamInterface<TNestedPass> {};

// Runs a pass whose handler asks for another one or changes the text, then compares what was drawn
// last with a quiet pass over the text that is left.
TEST_P(NestedPass, DrawsOnlyTheDocumentsOwnCharactersAndEndsWithItsKeys) {
    const TNestedPass& row = GetParam();
    Mark(AddRule(1), L"key", clRed);
    TColorRule* keywords = memo.ColorRules().Add();
    keywords->SetKeyDrawingType(dtKeyShow);
    keywords->SetPartWord(true);
    keywords->SetZOrder(2);
    keywords->Keywords().Add(L"<b>;green");

    bool acting = true;
    bool acted = false;
    auto act = [&] {
        if (!acting || (acted && !row.EveryTime)) return;
        // Set before acting, so that a handler entered again from inside the call below already
        // finds it set.
        acted = true;
        if (row.ChangesText) {
            // Swaps between the two texts, so that each call really changes the document, also in
            // the rows that act every time.
            memo.SetTextAndChange(memo.Text() == row.After ? row.Before : row.After);
        } else {
            memo.DrawKeys(false);
        }
    };
    std::vector<TDrawCall> handed;
    memo.OnDrawKey = [&](TCanvas*, const std::wstring& Key, TRect Rect, TColor) {
        memo.CheckDrawn(Rect.Left, Rect.Top, Key);
        handed.push_back(TDrawCall{Rect.Left, Rect.Top, Key, clGreen, W, false});
        // Acts after the check and the recording: the key must be compared with the text it was
        // drawn from, not with the one that replaces it.
        if (row.InOnDrawKey) act();
    };
    // Keeps a copy of the fixture's handler before it is replaced; calling memo.OnDraw from the
    // new one would recurse without end.
    const TDrawEvent marking = memo.OnDraw;
    memo.OnDraw = [&](TObject* Sender, const wchar_t* FromPos, std::span<TKeyDescr> A,
                      int& ItemsCount) {
        // FromPos is read after this, so the span's text must survive the nested request. The keys
        // reported then belong to the old text, and the pass must not draw them over the new one.
        if (!row.InOnDrawKey) act();
        marking(Sender, FromPos, A, ItemsCount);
    };

    memo.SetText(row.Before);
    memo.DrawKeys(false);
    EXPECT_TRUE(acted);
    // Holds for the rows that act every time as well: a request made during the second pass does
    // not lead to a third.
    EXPECT_EQ(memo.Passes, 2) << "the nested pass runs once after the first";
    if (row.ChangesText && row.EveryTime) return;  // the text changed under the last pass too

    // The last pass drew what a quiet pass over the final text draws.
    const std::vector<TDrawCall> drawn = memo.Canvas.Calls;
    const std::vector<TDrawCall> handedInPasses = handed;
    acting = false;
    handed.clear();
    memo.Canvas.Calls.clear();
    memo.DrawKeys(false);
    // Canvas.Calls holds both passes, so the quiet pass is compared with the tail, from the back.
    // The size check must come first because std::equal is given no end for the second range and
    // would read past it.
    ASSERT_GE(drawn.size(), memo.Canvas.Calls.size());
    EXPECT_TRUE(std::equal(memo.Canvas.Calls.rbegin(), memo.Canvas.Calls.rend(), drawn.rbegin()));
    ASSERT_GE(handedInPasses.size(), handed.size());
    EXPECT_TRUE(std::equal(handed.rbegin(), handed.rend(), handedInPasses.rbegin()));
}

// The texts with 3000 characters exceed the initial buffer of 2048, so the pass after the change
// needs a bigger one while the rows that shrink leave offsets beyond the new text.
INSTANTIATE_TEST_SUITE_P(
    Table, NestedPass,
    testing::Values(
        TNestedPass{"OnDrawCallsDrawKeys", false, false, true, L"key <b>\r\nkey",
                    L"key <b>\r\nkey"},
        TNestedPass{"OnDrawKeyCallsDrawKeys", true, false, true, L"<b> key <b>", L"<b> key <b>"},
        TNestedPass{"OnDrawGrowsTheSpan", false, true, false, L"<b> key",
                    L"xxx key\r\n" + std::wstring(3000, L'x') + L" key <b>"},
        TNestedPass{"OnDrawShrinksTheSpan", false, true, false,
                    std::wstring(3000, L'y') + L" key <b>\r\nkey", L"xxx key"},
        TNestedPass{"OnDrawKeyGrowsTheSpan", true, true, false, L"<b> key <b>",
                    L"xxx key\r\n" + std::wstring(3000, L'x') + L" key <b>"},
        TNestedPass{"OnDrawKeyShrinksTheSpan", true, true, false, L"key <b> key <b>", L"xxx"},
        TNestedPass{"OnDrawChangesTheTextEveryTime", false, true, true, L"<b> key", L"xxx key"},
        TNestedPass{"OnDrawKeyChangesTheTextEveryTime", true, true, true, L"<b> key", L"xxx key"}),
    [](const testing::TestParamInfo<TNestedPass>& info) { return info.param.Name; });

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
    // The handler gets the characters as the document has them, "<b>" for the keyword "<B>", and a
    // rectangle around them: offset 2 and three characters give 16 to 40. The colour passed is the
    // memo's font colour, not the keyword's red.
    memo.OnDrawKey = [&](TCanvas*, const std::wstring& Key, TRect Rect, TColor KColor) {
        handed.push_back(THanded{Key, Rect, KColor});
    };
    memo.SetText(L"x <b> y\r\n<B>");
    memo.DrawKeys(false);
    EXPECT_TRUE(memo.Canvas.Calls.empty());
    EXPECT_EQ(handed, (std::vector<THanded>{{L"<b>", TRect{16, 0, 40, 16}, TFakeEdit::FontColor},
                                            {L"<B>", TRect{0, 16, 24, 32}, TFakeEdit::FontColor}}));
    // Without a handler the same two keys are drawn on the canvas, and now in the keyword's own
    // colour.
    memo.OnDrawKey = nullptr;
    memo.DrawKeys(false);
    ASSERT_EQ(memo.Canvas.Calls.size(), 2u);
    EXPECT_EQ(memo.Canvas.Calls[0].FontColor, clRed);
}

// A keyword file with LF line ends gives keys that hold an LF: one starts at the line
// break of an empty line, which leaves that line nothing to draw, and the pass asks the
// control about no empty range there; the key's part on the next line is drawn.
TEST(PassWithKeywords, AKeyFromTheLineBreakOfAnEmptyLineDrawsItsNextLinesPart) {
    for (const std::wstring text : {L"\r\n<I>", L"x\r\n\r\n<I>"}) {
        SCOPED_TRACE(testing::Message() << text.size() << " characters");
        TFakeEdit memo;
        TColorRule* rule = memo.ColorRules().Add();
        rule->SetKeyDrawingType(dtKeyShow);
        rule->Keywords().Add(L"\n<I>;blue");
        rule->SetZOrder(1);
        rule->SetPartWord(true);
        memo.SetText(text);
        memo.DrawKeys(false);
        const int line = text[0] == L'x' ? 2 : 1;
        EXPECT_EQ(memo.Canvas.Calls, (std::vector<TDrawCall>{Drawn(0, line, L"<I>", clBlue)}));
        EXPECT_EQ(memo.Misuses, std::vector<std::string>{});
        EXPECT_EQ(memo.Misdrawn, std::vector<std::string>{});
    }
}

TEST(PassWithKeywords, TheEditorsOwnRuleAllocatesNothingInSteadyState) {
    TFakeEdit memo;
    memo.SetWantTabs(true);
    TColorRule* rule = memo.ColorRules().Add();
    rule->SetKeyDrawingType(dtKeyShow);
    for (const wchar_t* line : DefaultKeywords)
        rule->Keywords().Add(line);
    rule->SetZOrder(1);
    rule->SetPartWord(true);
    rule->SetKeyCase(false);
    std::wstring text;
    for (int i = 0; i < 50; ++i) {
        text +=
            L"<HTML><HEAD><TITLE>A page</TITLE></HEAD>\r\n"
            L"<BODY>\t<CENTER><P>Some text and <A HREF=\"x.html\">a link</A></P>\r\n"
            L"\tplain words, <BR> and a line break</CENTER>\r\n"
            L"<p>lower case tags</p> <br> <a href=\"y\">y</a></BODY></html>\r\n";
    }
    memo.SetText(text);
    memo.SetClientHeight(301);
    memo.SetFirstVisibleLine(40);
    memo.SetSel(static_cast<int>(text.size() / 4) + 10, 0);  // in line 50, in view
    memo.Canvas.Record = false;

    // Whole and one-line passes, each once with the rules' preparation and once without.
    constexpr std::array<bool, 4> kOneLine = {false, false, true, true};
    for (const bool oneLine : kOneLine)
        memo.DrawKeys(oneLine);
    memo.Canvas.TextOuts = 0;
    std::array<bool, 4> prepared{};
    StartCountingAllocations();
    for (std::size_t i = 0; i < kOneLine.size(); ++i) {
        prepared[i] = TDrawRulesProbe::NeedPrepare(memo.ColorRules());
        memo.DrawKeys(kOneLine[i]);
    }
    const int allocations = StopCountingAllocations();
    EXPECT_EQ(prepared, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_GT(memo.Canvas.TextOuts, 100);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
