// Resolving a pass's keys into runs: priorities, order, joining and the window.
#include "controls/colmemo/key_resolver.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One resolved run with the five values of a slot, both ends inclusive. Priority and event are
// held as int, so a failed comparison prints them as numbers; streamed as unsigned bytes they
// would come out as characters.
struct TRun {
    int Beg;
    int End;
    TColor Color;
    int ZOrder;
    int Event;
    bool operator==(const TRun&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TRun& Run) {
    return Out << "[" << Run.Beg << ".." << Run.End << " colour " << Run.Color << " z "
               << Run.ZOrder << " event " << Run.Event << "]";
}

// Priority and event are narrowed to unsigned bytes, so 200 or 254 keeps its value while a number
// from 256 up would wrap. Event 0 is the default, and neighbours that differ just in event are not
// joined.
TKeyDescr Key(int Beg, int End, TColor Color, int ZOrder, int Event = 0) {
    return TKeyDescr{Beg, End, Color, static_cast<std::uint8_t>(ZOrder),
                     static_cast<std::uint8_t>(Event)};
}

// Writes the keys from slot 0 on and leaves later slots as they were. A test that fills the same
// list twice must deal with what an earlier pass left behind the new keys.
void Fill(TKeyDescrList& List, const std::vector<TKeyDescr>& Keys) {
    for (int i = 0; i < static_cast<int>(Keys.size()); ++i)
        List.TakeSlot(i) = Keys[i];
}

// The runs in List: from slot 0 up to the first empty slot or the end.
std::vector<TRun> RunsOf(const TKeyDescrList& List) {
    std::vector<TRun> runs;
    // Both conditions are needed: a result that uses up the slots has no empty one to stop at,
    // while a shorter result is followed by an empty slot and possibly by old keys that are not
    // runs.
    for (int i = 0; i < List.Count() && List[i].KeyBeg != KeyEmpty; ++i) {
        const TKeyDescr& k = List[i];
        runs.push_back(TRun{k.KeyBeg, k.KeyEnd, k.KeyColor, k.KeyZOrder, k.KeyEvent});
    }
    return runs;
}

struct TResolveCase {
    std::string Name;
    std::vector<TKeyDescr> Keys;
    int WindowBeg;
    int WindowEnd;
    std::vector<TRun> Runs;
};

class Resolving : public ::testing::TestWithParam<TResolveCase> {};

TEST_P(Resolving, GivesTheRunsToDraw) {
    const TResolveCase& row = GetParam();
    TKeyDescrList list(10);
    Fill(list, row.Keys);
    TResolveScratch scratch;
    ResolveKeys(list, row.WindowBeg, row.WindowEnd, scratch);
    EXPECT_EQ(RunsOf(list), row.Runs);
}

constexpr int kWide = 1000;  // a window larger than any key of the table

// Both window ends belong to the window: 5 to 9 cuts a key 0..20 to 5..9. Blue 3..5 at priority 2
// over red 0..9 at 1 leaves red 0..2 and 6..9. A black stretch of priority 0 without an event is
// kept where the black key's own end meets the next key, as at 6 before 7; if uncovered characters
// follow it, or nothing does, it is dropped like a gap.
INSTANTIATE_TEST_SUITE_P(
    Table, Resolving,
    ::testing::Values(
        TResolveCase{"HigherPriorityWins",
                     {Key(0, 9, clRed, 1), Key(3, 5, clBlue, 2)},
                     0,
                     kWide,
                     {{0, 2, clRed, 1, 0}, {3, 5, clBlue, 2, 0}, {6, 9, clRed, 1, 0}}},
        TResolveCase{"LowerPriorityLaterLoses",
                     {Key(3, 5, clBlue, 2), Key(0, 9, clRed, 1)},
                     0,
                     kWide,
                     {{0, 2, clRed, 1, 0}, {3, 5, clBlue, 2, 0}, {6, 9, clRed, 1, 0}}},
        TResolveCase{"PrioritiesAreUnsignedBytes",
                     {Key(0, 5, clRed, 100), Key(2, 3, clBlue, 200)},
                     0,
                     kWide,
                     {{0, 1, clRed, 100, 0}, {2, 3, clBlue, 200, 0}, {4, 5, clRed, 100, 0}}},
        TResolveCase{"EqualPriorityLaterWins",
                     {Key(0, 9, clRed, 1), Key(3, 5, clBlue, 1)},
                     0,
                     kWide,
                     {{0, 2, clRed, 1, 0}, {3, 5, clBlue, 1, 0}, {6, 9, clRed, 1, 0}}},
        TResolveCase{"EqualPriorityLaterCoversAll",
                     {Key(3, 5, clBlue, 1), Key(0, 9, clRed, 1)},
                     0,
                     kWide,
                     {{0, 9, clRed, 1, 0}}},
        TResolveCase{"SelectionInsideAKey",
                     {Key(0, 9, clBlue, 1, 1), Key(3, 5, clRed, 254)},
                     0,
                     kWide,
                     {{0, 2, clBlue, 1, 1}, {3, 5, clRed, 254, 0}, {6, 9, clBlue, 1, 1}}},
        TResolveCase{"TabAboveSelection",
                     {Key(0, 5, clRed, 254), Key(2, 2, clWhite, 255)},
                     0,
                     kWide,
                     {{0, 1, clRed, 254, 0}, {2, 2, clWhite, 255, 0}, {3, 5, clRed, 254, 0}}},
        TResolveCase{"EqualNeighboursJoin",
                     {Key(0, 2, clRed, 1, 1), Key(3, 5, clRed, 1, 1)},
                     0,
                     kWide,
                     {{0, 5, clRed, 1, 1}}},
        TResolveCase{"AnotherEventSeparates",
                     {Key(0, 2, clRed, 1, 1), Key(3, 5, clRed, 1, 0)},
                     0,
                     kWide,
                     {{0, 2, clRed, 1, 1}, {3, 5, clRed, 1, 0}}},
        TResolveCase{"UncoveredGapIsDropped",
                     {Key(0, 1, clRed, 1), Key(5, 6, clBlue, 1)},
                     0,
                     kWide,
                     {{0, 1, clRed, 1, 0}, {5, 6, clBlue, 1, 0}}},
        // Uncovered characters look like a black key of priority 0 without an event.
        TResolveCase{"GapJoinsABlackKeyBeforeAnother",
                     {Key(0, 1, clRed, 1), Key(5, 6, clBlack, 0), Key(7, 8, clBlue, 1)},
                     0,
                     kWide,
                     {{0, 1, clRed, 1, 0}, {2, 6, clBlack, 0, 0}, {7, 8, clBlue, 1, 0}}},
        TResolveCase{"BlackKeyReachingTheEndIsNotDrawn",
                     {Key(0, 1, clRed, 1), Key(5, 6, clBlack, 0)},
                     0,
                     kWide,
                     {{0, 1, clRed, 1, 0}}},
        TResolveCase{"BlackKeyFollowedByAGapIsNotDrawn",
                     {Key(0, 1, clRed, 1), Key(3, 4, clBlack, 0), Key(7, 8, clBlue, 1)},
                     0,
                     kWide,
                     {{0, 1, clRed, 1, 0}, {7, 8, clBlue, 1, 0}}},
        TResolveCase{"BlackKeyWithAnEventIsDrawn",
                     {Key(3, 4, clBlack, 0, 1)},
                     0,
                     kWide,
                     {{3, 4, clBlack, 0, 1}}},
        TResolveCase{"KeysAreCutToTheWindow",
                     {Key(0, 20, clRed, 1), Key(30, 40, clBlue, 1)},
                     5,
                     9,
                     {{5, 9, clRed, 1, 0}}},
        TResolveCase{"ASelectionFarBeyondTheWindow",
                     {Key(0, 100000000, clRed, 254), Key(11, 11, clBlue, 1)},
                     10,
                     12,
                     {{10, 12, clRed, 254, 0}}},
        TResolveCase{"KeysAtTheWindowEdges",
                     {Key(8, 10, clRed, 1), Key(12, 14, clBlue, 1)},
                     10,
                     12,
                     {{10, 10, clRed, 1, 0}, {12, 12, clBlue, 1, 0}}},
        TResolveCase{"NothingInTheWindow", {Key(0, 4, clRed, 1), Key(20, 30, clRed, 1)}, 5, 19, {}},
        TResolveCase{"EmptyWindow", {Key(0, 4, clRed, 1)}, 3, 2, {}},
        TResolveCase{"SlotsWithoutAKeyPassOver",
                     {Key(-1, 5, clRed, 9), Key(5, 3, clBlue, 9), Key(KeyEmpty, KeyEmpty, clRed, 9),
                      Key(2, KeyEmpty, clRed, 9), Key(KeyEmpty, 4, clRed, 9), Key(6, 7, clLime, 1)},
                     0,
                     INT_MAX,
                     {{6, 7, clLime, 1, 0}}},
        TResolveCase{"KeysNearTheTopOfTheIndexRange",
                     {Key(INT_MAX - 3, INT_MAX - 1, clRed, 1)},
                     0,
                     INT_MAX,
                     {{INT_MAX - 3, INT_MAX - 1, clRed, 1, 0}}},
        TResolveCase{"OneCharacterKeys",
                     {Key(4, 4, clRed, 1), Key(5, 5, clBlue, 1), Key(4, 4, clLime, 1)},
                     0,
                     kWide,
                     {{4, 4, clLime, 1, 0}, {5, 5, clBlue, 1, 0}}}),
    [](const ::testing::TestParamInfo<TResolveCase>& Info) { return Info.param.Name; });

// Five keys become two runs. Red 0..3 absorbs 2..3 and blue 10..12 absorbs 11..11, since colour,
// priority and event agree, and 50..60 lies outside the window 0..20. Slots 0 and 1 take the runs,
// slot 2 becomes the end mark.
TEST(ResolveKeys, RunsOverwriteTheListAndTheSlotAfterThemIsEmptied) {
    TKeyDescrList list(10);
    Fill(list, {Key(0, 3, clRed, 1), Key(2, 3, clRed, 1), Key(10, 12, clBlue, 1),
                Key(11, 11, clBlue, 1), Key(50, 60, clGreen, 1)});
    TResolveScratch scratch;
    ResolveKeys(list, 0, 20, scratch);
    EXPECT_EQ(RunsOf(list), (std::vector<TRun>{{0, 3, clRed, 1, 0}, {10, 12, clBlue, 1, 0}}));
    EXPECT_EQ(list[2].KeyBeg, KeyEmpty);
    EXPECT_EQ(list[3].KeyBeg, 11);  // beyond the empty slot the old keys stay
    EXPECT_EQ(list.Count(), 5);
}

// Each one-character blue key splits the red one, so three keys give 0..2, 3..3, 4..5, 6..6 and
// 7..9. Two slots have to be appended, and no empty slot follows the fifth run.
TEST(ResolveKeys, MoreRunsThanKeysGrowTheList) {
    TKeyDescrList list(10);
    Fill(list, {Key(0, 9, clRed, 1), Key(3, 3, clBlue, 2), Key(6, 6, clBlue, 2)});
    TResolveScratch scratch;
    ResolveKeys(list, 0, 9, scratch);
    EXPECT_EQ(RunsOf(list).size(), 5u);
    EXPECT_EQ(list.Count(), 5);
}

TEST(ResolveKeys, WithNothingToResolveOnlySlotZeroIsEmptied) {
    TKeyDescrList list(10);
    TResolveScratch scratch;
    // An empty list has no slot 0 to empty, and the pass must not append one just to mark the end.
    ResolveKeys(list, 0, 10, scratch);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(scratch.Map.empty());
    // The first key has no usable begin and the second ends at 4, before the window starts at 5.
    // Nothing is left to resolve, so slot 1 keeps its old key and the map is not even sized.
    Fill(list, {Key(KeyEmpty, 0, clRed, 1), Key(3, 4, clRed, 1)});
    ResolveKeys(list, 5, 10, scratch);
    EXPECT_EQ(list[0].KeyBeg, KeyEmpty);
    EXPECT_EQ(list[1].KeyBeg, 3);
    EXPECT_TRUE(scratch.Map.empty());
}

TEST(ResolveKeys, TheMapGrowsToTheCutRangeAndNeverShrinks) {
    TKeyDescrList list(10);
    TResolveScratch scratch;
    Fill(list, {Key(100, 109, clRed, 1), Key(0, 5000000, clRed, 254)});
    // The window cuts the huge key to 100..109, so the map is sized for those ten characters and
    // one more, not for five million.
    ResolveKeys(list, 100, 109, scratch);
    EXPECT_EQ(scratch.Map.size(), 11u);  // ten characters and the zero entry after them
    Fill(list, {Key(10, 14, clRed, 1)});
    // Fill wrote slot 0 alone. Slot 1 must not bring a key of the first pass into this one, as
    // slots behind an empty one are read too.
    list[1].KeyBeg = KeyEmpty;
    ResolveKeys(list, 0, 100, scratch);
    // This pass covers 10..14 and needs six entries, yet the map keeps its eleven.
    EXPECT_EQ(scratch.Map.size(), 11u);
    EXPECT_EQ(RunsOf(list), (std::vector<TRun>{{10, 14, clRed, 1, 0}}));
}

TEST(ResolveKeys, StaleMapEntriesDoNotLeakIntoAPass) {
    TKeyDescrList list(10);
    TResolveScratch scratch;
    // The leftovers outrank the keys, with priority 250 against 1. The pass needs 20..25 and one
    // entry more, which fits into the 50 present, so growing the map cannot replace them. If they
    // survived, yellow would cover the keys or fill the gap 22..23.
    scratch.Map.assign(50, TCharColor{clYellow, 250, 1, 1});
    // Both words have every bit set, so a pass that relied on finding them zero would see bounds
    // that no key of this list made.
    scratch.Bounds.assign(2, ~std::uint64_t{0});
    Fill(list, {Key(20, 21, clRed, 1), Key(24, 25, clBlue, 1)});
    ResolveKeys(list, 0, 100, scratch);
    EXPECT_EQ(RunsOf(list), (std::vector<TRun>{{20, 21, clRed, 1, 0}, {24, 25, clBlue, 1, 0}}));
    EXPECT_EQ(scratch.Map.size(), 50u);
}

}  // namespace
