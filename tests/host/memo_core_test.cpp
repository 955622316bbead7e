/*
 * Checks the memo core through a fake edit control, with a probe reading the private state that
 * the public methods do not show. The first tests cover the parts a drawing pass relies on: key
 * records, the key range, the draw block and the hot spot. The change tests then set a text, let
 * the memo compare it with what it remembered, and read DrawCalls, which gains one entry per
 * redraw, true for one line and false for everything. Steps within a test build on each other, so
 * their order matters.
 */
#include "controls/colmemo/memo_core.h"

#include <gtest/gtest.h>

#include "fake_edit.h"
#include "memo_core_probe.h"
#include "platform/sysutils.h"

namespace {

TKeyDescr Key(int Beg, int End) {
    return TKeyDescr{Beg, End, clRed, 1, 0};
}

TEST(KeyList, TakingASlotReusesOrAppends) {
    // The 100 only reserves room; the count stays at zero until a slot is taken.
    TKeyDescrList list(100);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_GE(list.Capacity(), 100);
    int index = 0;
    list.TakeSlot(index) = Key(1, 2);
    EXPECT_EQ(index, 0);
    // TakeSlot takes the index by reference and corrects it: with one record present, 5 becomes 1,
    // the place of the appended record.
    index = 5;  // past the end: the record just appended
    list.TakeSlot(index) = Key(3, 4);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.Count(), 2);
    index = 0;
    list.TakeSlot(index) = Key(7, 8);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].KeyBeg, 7);
    // Emptying marks the records but keeps them, so the count stays at 2 and later passes can
    // reuse the slots.
    list.EmptyAll();
    EXPECT_EQ(list[0].KeyBeg, KeyEmpty);
    EXPECT_EQ(list[1].KeyBeg, KeyEmpty);
    EXPECT_EQ(list.Count(), 2);
}

TEST(KeyRange, WidensForEveryKeyButThoseBeforeTheText) {
    TFakeEdit memo;
    // Here -1 means that no key has been seen yet.
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeBeg(memo), -1);
    memo.WidenKeyRange(Key(10, 12));
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeBeg(memo), 10);
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeEnd(memo), 12);
    // The two ends move independently: 4 to 6 lowers only the beginning, and 11 to 30 raises only
    // the end.
    memo.WidenKeyRange(Key(4, 6));
    memo.WidenKeyRange(Key(11, 30));
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeBeg(memo), 4);
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeEnd(memo), 30);
    // A key that begins before the text is ignored whole, so its end of 40 does not replace 30
    // either.
    memo.WidenKeyRange(Key(-3, 40));
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeBeg(memo), 4);
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeEnd(memo), 30);
    // Position 0 is the first one in the text and still counts.
    memo.WidenKeyRange(Key(0, 0));
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeBeg(memo), 0);
}

TEST(ColorLimMax, KeepsFreesAndReplacesTheDrawBlock) {
    TFakeEdit memo;
    EXPECT_EQ(memo.ColorLimMax(), 0);
    EXPECT_TRUE(memo.DrawArray().empty());
    memo.SetColorLimMax(8);
    TKeyDescr* block = memo.DrawArray().data();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(memo.DrawArray().size(), 8u);
    // Setting the same size again must keep the block itself, so a pointer taken earlier still
    // matches.
    memo.SetColorLimMax(8);
    EXPECT_EQ(memo.DrawArray().data(), block);
    memo.SetColorLimMax(0);
    EXPECT_TRUE(memo.DrawArray().empty());
    memo.SetColorLimMax(3);
    EXPECT_EQ(memo.DrawArray().size(), 3u);
    // A negative limit is kept as given and reads back as -2, but it holds no block.
    memo.SetColorLimMax(-2);
    EXPECT_EQ(memo.ColorLimMax(), -2);
    EXPECT_TRUE(memo.DrawArray().empty());
}

TEST(HotSpot, AssignCopiesTheSixValuesAndNothingLinksBack) {
    THotSpot source;
    source.SetBeginChar(L'[');
    source.SetEndChar(L']');
    source.SetColor(clGreen);
    source.SetMarkerColor(clGray);
    source.SetActive(true);
    source.SetUnderlined(false);
    TFakeEdit memo;
    memo.SetHotSpot(&source);
    // These changes come after the assignment; if the memo held on to the source instead of
    // copying its values, the checks below would see them.
    source.SetBeginChar(L'{');
    source.SetActive(false);
    const THotSpot& copy = memo.HotSpot();
    EXPECT_EQ(copy.BeginChar(), L'[');
    EXPECT_EQ(copy.EndChar(), L']');
    EXPECT_EQ(copy.Color(), clGreen);
    EXPECT_EQ(copy.MarkerColor(), clGray);
    EXPECT_TRUE(copy.Active());
    EXPECT_FALSE(copy.Underlined());
}

TEST(HotSpot, DefaultsAndRefusingWhatIsNotAHotSpot) {
    TFakeEdit memo;
    // This refers to the memo's own hot spot, so the last check can tell that the two refused
    // assignments left its begin character alone.
    const THotSpot& hot = memo.HotSpot();
    EXPECT_EQ(hot.BeginChar(), wchar_t(30));
    EXPECT_EQ(hot.EndChar(), wchar_t(31));
    EXPECT_EQ(hot.Color(), 0xFF0000);
    EXPECT_EQ(hot.MarkerColor(), clWindow);
    EXPECT_FALSE(hot.Active());
    EXPECT_TRUE(hot.Underlined());
    TStringList notAHotSpot;
    EXPECT_THROW(memo.SetHotSpot(&notAHotSpot), EConvertError);
    EXPECT_THROW(memo.SetHotSpot(nullptr), EConvertError);
    EXPECT_EQ(hot.BeginChar(), wchar_t(30));
}

TEST(MemoState, StartsWithItsBuffersSized) {
    TFakeEdit memo;
    EXPECT_EQ(TColorMemoCoreProbe::TextBufSize(memo), 2048);
    EXPECT_EQ(TColorMemoCoreProbe::ColorMapSize(memo), 0);
    EXPECT_EQ(TColorMemoCoreProbe::KeyList(memo).Count(), 0);
    EXPECT_EQ(TColorMemoCoreProbe::LastLineCount(memo), 0);
    EXPECT_EQ(TColorMemoCoreProbe::LastTextEnd(memo), 0);
    EXPECT_FALSE(memo.RedrawAlways());
    EXPECT_EQ(memo.ColorRules().Count(), 0);
}

// Each step is one change of the text, with the drawing it must give.
struct ChangeStep {
    const wchar_t* text;
    bool oneLine;
};

// One line is enough only if the line count is unchanged and the text end has grown by exactly
// one. The first change fails this because the remembered line count is still 0, and pasting two
// characters fails because the end grows by 2.
TEST(Change, OneCharacterMoreOnTheSameLinesRedrawsOneLine) {
    const ChangeStep steps[] = {
        {L"a", false},         // the first change: nothing remembered yet
        {L"ab", true},         // a typed character
        {L"xab", true},        // typed at the start of the line
        {L"xab\r\n", false},   // Enter: the line count stays, the end does not grow
        {L"xab\r\nc", false},  // first character of a new line: one more line
        {L"xab\r\ncd", true},   {L"xb\r\ncd", false},  // a deletion
        {L"xb\r\ncdef", false},                        // two characters pasted
        {L"xbq\r\ncdef", true},                        // typed in the middle of the text
    };
    TFakeEdit memo;
    memo.RecordPassesOnly = true;
    for (const ChangeStep& step : steps) {
        // Cleared at each step, so that the size check proves one redraw per change and the first
        // entry belongs to this text.
        memo.DrawCalls.clear();
        memo.SetTextAndChange(step.text);
        ASSERT_EQ(memo.DrawCalls.size(), 1u)
            << "after " << ::testing::PrintToString(std::wstring(step.text));
        EXPECT_EQ(memo.DrawCalls[0], step.oneLine)
            << ::testing::PrintToString(std::wstring(step.text));
    }
}

TEST(Change, RedrawAlwaysRedrawsEverythingAndRemembersNothing) {
    TFakeEdit memo;
    memo.RecordPassesOnly = true;
    memo.SetTextAndChange(L"ab");
    memo.SetRedrawAlways(true);
    memo.DrawCalls.clear();
    // This is one character more than "ab" and would normally redraw one line; the setting makes
    // it a full redraw.
    memo.SetTextAndChange(L"abc");
    memo.SetTextAndChange(L"abc\r\nd");
    EXPECT_EQ(memo.DrawCalls, (std::vector<bool>{false, false}));
    // Line count 1 and end 2 still describe "ab", the last text set before the setting was turned
    // on.
    EXPECT_EQ(TColorMemoCoreProbe::LastLineCount(memo), 1);
    EXPECT_EQ(TColorMemoCoreProbe::LastTextEnd(memo), 2);
}

TEST(Change, WhileLoadingNothingIsDrawnOrRemembered) {
    TFakeEdit memo;
    memo.RecordPassesOnly = true;
    memo.SetLoading(true);
    memo.SetTextAndChange(L"ab");
    EXPECT_TRUE(memo.DrawCalls.empty());
    EXPECT_EQ(TColorMemoCoreProbe::LastTextEnd(memo), 0);
    memo.SetLoading(false);
    // Had "ab" been remembered during loading, this would count as one typed character and redraw
    // one line. The full redraw shows that it was not.
    memo.SetTextAndChange(L"abc");
    EXPECT_EQ(memo.DrawCalls, (std::vector<bool>{false}));
}

// The control reports a change before it is done with it: the redraw waits for it to
// return, once for all the changes it reported meanwhile, and weighs them together.
TEST(Change, WhileTheControlIsBusyTheRedrawWaitsForItToReturn) {
    TFakeEdit memo;
    memo.RecordPassesOnly = true;
    memo.SetTextAndChange(L"a");
    memo.DrawCalls.clear();
    memo.SetBusy(true);
    memo.SetTextAndChange(L"ab");
    memo.SetTextAndChange(L"abc");
    // A return reported while the control is still busy draws nothing, yet the redraw stays owed.
    memo.ControlReturned();
    EXPECT_TRUE(memo.DrawCalls.empty()) << "the control is still at work";
    memo.SetBusy(false);
    memo.ControlReturned();
    // The second return finds nothing owed and adds no entry.
    memo.ControlReturned();
    // The comparison is with "a", the last text drawn, so the end goes from 1 to 3 although each
    // change added a single character.
    EXPECT_EQ(memo.DrawCalls, (std::vector<bool>{false})) << "two characters more: every line";
    EXPECT_EQ(TColorMemoCoreProbe::LastTextEnd(memo), 3);

    memo.SetBusy(true);
    memo.SetTextAndChange(L"abcd");
    memo.SetBusy(false);
    memo.ControlReturned();
    // The list was not cleared, so the earlier full redraw is still its first entry. The end went
    // from 3 to 4.
    EXPECT_EQ(memo.DrawCalls, (std::vector<bool>{false, true})) << "one typed character";
}

TEST(CaretQueries, LineAndColumnOfTheSelectionStart) {
    TFakeEdit memo;
    memo.SetTextAndChange(L"ab\r\ncdef\r\ng");
    // Lines and columns count from 0. The first line and its break fill positions 0 to 3, so the
    // second line starts at 4 and position 7 is its column 3.
    memo.SetSel(7, 0);
    EXPECT_EQ(memo.GetCaretLine(), 1);
    EXPECT_EQ(memo.GetCaretCol(), 3);
    memo.SetFirstVisibleLine(1);
    EXPECT_EQ(memo.GetFirstVisibleLine(), 1);
}

}  // namespace
