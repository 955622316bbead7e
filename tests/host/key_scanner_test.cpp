// The key scanner: keywords, the OnDraw handler's keys, pairs and line-end keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "controls/colmemo/color_rules.h"
#include "controls/colmemo/key_resolver.h"
#include "color_rules_probe.h"
#include "corpus.h"
#include "counting_allocator.h"
#include "fake_edit.h"
#include "literal_scanner.h"
#include "memo_core_probe.h"
#include "platform/sysutils.h"

namespace {

using TRanges = std::vector<std::pair<int, int>>;

TStringList Lines(std::initializer_list<std::wstring> Items) {
    TStringList list;
    for (const std::wstring& item : Items)
        list.Add(item);
    return list;
}

TRanges RangesOf(const std::vector<TKeyDescr>& Keys) {
    TRanges ranges;
    for (const TKeyDescr& key : Keys)
        ranges.emplace_back(key.KeyBeg, key.KeyEnd);
    return ranges;
}

// A memo with one rule, and one key list that lives as long as the test. A test sets the rule up
// first and then calls Scan. Repeated scans write into the same list, so older keys remain in
// slots that a scan does not touch.
class KeyScanner : public ::testing::Test {
  protected:
    KeyScanner() : rule(*memo.ColorRules().Add()) {}

    // The flags are set before SetKeywords because that call compiles the entries, and compiling
    // upper-cases the keys unless KeyCase is set. In the reverse order the keys would still have
    // the form of the old flag.
    void UseKeywords(std::initializer_list<std::wstring> Entries, bool PartWord = false,
                     bool KeyCase = false) {
        rule.SetKeyDrawingType(dtKeyShow);
        rule.SetPartWord(PartWord);
        rule.SetKeyCase(KeyCase);
        rule.SetKeywords(Lines(Entries));
    }
    void UsePairs(TKeyDrawingType Type, std::initializer_list<std::wstring> Entries) {
        rule.SetKeyDrawingType(Type);
        if (Type == dtBeginEnd) {
            rule.SetKeyBegEndLst(Lines(Entries));
        } else {
            rule.SetKeyLineEndLst(Lines(Entries));
        }
    }
    // The keys written from slot Index on.
    std::vector<TKeyDescr> Scan(const std::wstring& Text, int SpanStart = 0, int Index = 0) {
        // SpanStart shifts the positions of the keys, not the place where reading begins: the
        // whole text is the span. The scanner returns the slot after the last key, so a result
        // equal to Index means that nothing was found.
        next = rule.ScanKeys(Index, Text.c_str(), SpanStart, static_cast<int>(Text.size()), list);
        std::vector<TKeyDescr> keys;
        for (int i = Index; i < next; ++i)
            keys.push_back(list[i]);
        return keys;
    }

    // Must be declared before rule: members are constructed in this order, and the reference is
    // bound to an item of this memo's rule collection.
    TFakeEdit memo;
    TColorRule& rule;
    TKeyDescrList list{100};
    int next = -1;
};

struct TKeywordCase {
    std::wstring Keyword;
    bool PartWord;
    bool KeyCase;
    std::wstring Text;
    TRanges Keys;
};

// Non-ASCII characters are shown by their codes.
std::string Printable(const std::wstring& Text) {
    std::string out;
    for (const wchar_t c : Text) {
        // Codes 32 to 126 are kept; others become their decimal number behind the x, so code 233
        // is shown as 233 and not as e9.
        out += (c >= 32 && c < 127) ? std::string(1, static_cast<char>(c))
                                    : "\\x" + std::to_string(static_cast<unsigned>(c));
    }
    return out;
}

void PrintTo(const TKeywordCase& Row, std::ostream* Out) {
    *Out << "keyword \"" << Printable(Row.Keyword) << "\" in \"" << Printable(Row.Text) << "\""
         << (Row.PartWord ? " PartWord" : "") << (Row.KeyCase ? " KeyCase" : "");
}

class KeywordMatching : public KeyScanner, public ::testing::WithParamInterface<TKeywordCase> {};

TEST_P(KeywordMatching, FindsWholeWordsUnlessPartWord) {
    const TKeywordCase& row = GetParam();
    UseKeywords({row.Keyword}, row.PartWord, row.KeyCase);
    EXPECT_EQ(RangesOf(Scan(row.Text)), row.Keys);
}

// A key is a whole word when neither neighbour is a letter, and @ is treated as one: @if fails
// while if2 and if_x match. The neighbours decide, not the key, so a keyword ending in a bracket
// still fails before an x. Matches of one keyword do not overlap: in x.... the candidate at 1
// fails because of the x, the search goes on at 3, and 3..4 is found.
INSTANTIATE_TEST_SUITE_P(
    Table, KeywordMatching,
    ::testing::Values(
        TKeywordCase{L"<B>", false, false, L"<b>x", {}},
        TKeywordCase{L"<B>", false, false, L"<b> x", {{0, 2}}},
        TKeywordCase{L"<B>", true, false, L"<b>x", {{0, 2}}},
        TKeywordCase{L"<B>", true, false, L"<b> x", {{0, 2}}},
        TKeywordCase{L"IF", false, false, L"if x", {{0, 1}}},
        TKeywordCase{L"IF", false, false, L"if_x", {{0, 1}}},
        TKeywordCase{L"IF", false, false, L"if2", {{0, 1}}},
        TKeywordCase{L"IF", false, false, L"(if)", {{1, 2}}},
        TKeywordCase{L"IF", false, false, L"elif", {}},
        TKeywordCase{L"IF", false, false, L"ifs", {}},
        TKeywordCase{L"IF", false, false, L"@if", {}},
        TKeywordCase{L"IF", false, false, L"if@", {}},
        // 91 and 96 are no letters, nor is any code from 128 up or a control character.
        TKeywordCase{L"IF", false, false, L"[if`", {{1, 2}}},
        TKeywordCase{L"IF", false, false, L"{if}", {{1, 2}}},
        TKeywordCase{L"IF", false, false, L"\u00e9if\u00e9", {{1, 2}}},
        TKeywordCase{L"IF", false, false, L"\x01if\r\n", {{1, 2}}},
        TKeywordCase{L"IF", false, false, L"Zif", {}},
        TKeywordCase{L"IF", false, false, L"if if", {{0, 1}, {3, 4}}},
        TKeywordCase{L"<HTML>", false, true, L"<html> <HTML>", {{7, 12}}},
        TKeywordCase{L"<HTML>", false, false, L"<html> <HTML> <Html>", {{0, 5}, {7, 12}, {14, 19}}},
        // Upper-casing touches a to z only.
        TKeywordCase{L"\u00e4", false, false, L"\u00c4 \u00e4", {{2, 2}}},
        TKeywordCase{L"AA", true, false, L"AAA", {{0, 1}}},
        TKeywordCase{L"AA", true, false, L"aaaa", {{0, 1}, {2, 3}}},
        TKeywordCase{L"AA", false, false, L"AA AAA AA", {{0, 1}, {7, 8}}},
        // A candidate that fails still hides the occurrences overlapping it.
        TKeywordCase{L"..", false, false, L"x...", {}},
        TKeywordCase{L"..", false, false, L"x....", {{3, 4}}},
        TKeywordCase{L"<P> ", false, false, L"<p> x", {}},
        TKeywordCase{L"<P> ", false, false, L"<p>  x", {{0, 3}}},
        TKeywordCase{L"A*B", false, false, L"a*b a*+", {{0, 2}}},
        TKeywordCase{L"*", true, false, L"a**", {{1, 1}, {2, 2}}},
        TKeywordCase{L"+;", false, false, L"+;", {{0, 0}}},
        // Keys that end the span, of one character and longer, from a character that is
        // not ASCII too.
        TKeywordCase{L"<", true, false, L"ab<", {{2, 2}}},
        TKeywordCase{L"<B>", true, false, L"x <b>", {{2, 4}}},
        TKeywordCase{L"\u00c9T\u00c9", false, false, L"x \u00c9t\u00c9", {{2, 4}}},
        TKeywordCase{L"IF", false, false, L"", {}}));

// The keys come out grouped by entry and not by position: both places of the first keyword, then
// the longer one at 0..6, then 8 and 14 twice, since b is listed with two colours and neither
// entry hides the other. The resolver lets the later slot win at equal priority, so this order
// decides the colour.
TEST_F(KeyScanner, WritesKeysKeywordByKeywordInListOrder) {
    UseKeywords({L"<A;red", L"<A HREF;blue", L"b;lime", L"b;navy"}, true);
    const std::vector<TKeyDescr> keys = Scan(L"<a href=b> <a>b");
    EXPECT_EQ(RangesOf(keys),
              (TRanges{{0, 1}, {11, 12}, {0, 6}, {8, 8}, {14, 14}, {8, 8}, {14, 14}}));
    const std::vector<TColor> colors = {clRed, clRed, clBlue, clLime, clLime, clNavy, clNavy};
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i].KeyColor, colors[i]) << i;
}

// Both keywords match at 0 with priority 3. The longer one is listed second, so its blue replaces
// the red on 0..1 and gives one run 0..6; at 11 just the short keyword matches and stays red.
TEST_F(KeyScanner, LaterKeywordWinsTheSharedCharactersAtEqualPriority) {
    UseKeywords({L"<A;red", L"<A HREF;blue"}, true);
    rule.SetZOrder(3);
    const std::wstring text = L"<a href=x> <a>";
    Scan(text);
    TResolveScratch scratch;
    ResolveKeys(list, 0, static_cast<int>(text.size()) - 1, scratch);
    EXPECT_EQ(list[0].KeyBeg, 0);
    EXPECT_EQ(list[0].KeyEnd, 6);
    EXPECT_EQ(list[0].KeyColor, clBlue);
    EXPECT_EQ(list[1].KeyBeg, 11);
    EXPECT_EQ(list[1].KeyEnd, 12);
    EXPECT_EQ(list[1].KeyColor, clRed);
    EXPECT_EQ(list[2].KeyBeg, KeyEmpty);
}

TEST_F(KeyScanner, KeywordKeysCarryTheRuleAndEntrySettings) {
    UseKeywords({L"if;lime", L"else"});
    rule.SetZOrder(9);
    // Earlier slots are left alone; slot 2 is reused and the next one appended.
    for (int i = 0; i < 3; ++i)
        list.TakeSlot(i) = TKeyDescr{i, i, clAqua, 1, 0};
    // The list has three slots and writing starts at slot 2, so the first key replaces that slot
    // and the second is appended as slot 3. The text begins at position 100, which turns else at
    // 3..6 into 103..106.
    const std::vector<TKeyDescr> keys = Scan(L"if else", 100, 2);
    EXPECT_EQ(next, 4);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].KeyBeg, 100);
    EXPECT_EQ(keys[0].KeyEnd, 101);
    EXPECT_EQ(keys[0].KeyColor, clLime);
    EXPECT_EQ(keys[1].KeyBeg, 103);
    EXPECT_EQ(keys[1].KeyEnd, 106);
    EXPECT_EQ(keys[1].KeyColor, rule.DefKeyColor());
    for (const TKeyDescr& key : keys) {
        EXPECT_EQ(key.KeyZOrder, 9);
        // Keyword keys are marked with event 1, unlike the keys of pairs and of the handler, which
        // carry 0. The resolver does not join runs whose events differ.
        EXPECT_EQ(key.KeyEvent, 1);
    }
    EXPECT_EQ(list[1].KeyBeg, 1);
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeBeg(memo), 100);
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeEnd(memo), 106);
}

TEST_F(KeyScanner, AnIndexPastTheListsEndWritesFromTheEnd) {
    UseKeywords({L"if", L"else"});
    int first = 0;
    list.TakeSlot(first) = TKeyDescr{0, 0, clAqua, 1, 0};
    // Index 5 lies beyond the single slot, so writing starts at slot 1 without leaving holes. The
    // two keys fill slots 1 and 2, and the result is 3, not 7.
    EXPECT_EQ(rule.ScanKeys(5, L"if else", 0, 7, list), 3);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0].KeyColor, clAqua);
    EXPECT_EQ(list[1].KeyBeg, 0);
    EXPECT_EQ(list[2].KeyBeg, 3);
}

TEST_F(KeyScanner, AColourBeyondTheSlotsKeepsItsOwnColour) {
    TStringList lines;
    for (int i = 1; i <= 42; ++i) {
        lines.Add(L"<" + std::to_wstring(i) + L">;$" + std::to_wstring(i));
    }
    rule.SetKeyDrawingType(dtKeyShow);
    rule.SetKeywords(lines);
    const std::vector<TKeyDescr> keys = Scan(L"<41><42>");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].KeyColor, ParseKeyColor(L"$41"));
    EXPECT_EQ(keys[1].KeyColor, ParseKeyColor(L"$42"));
}

// The keyword has 42 characters, the decoy 32. The decoy fills 0..31 and a blank 32, so the real
// key is 33..74. A search that measured a shortened keyword would end the key too early.
TEST_F(KeyScanner, KeywordsLongerThanTheKeyBufferAreSearchedWhole) {
    const std::wstring longKey = L"<" + std::wstring(40, L'W') + L">";
    UseKeywords({longKey});
    const std::wstring cut = L"<" + std::wstring(30, L'w') + L">";
    EXPECT_EQ(RangesOf(Scan(cut + L" <" + std::wstring(40, L'w') + L">")), (TRanges{{33, 74}}));
}

TEST_F(KeyScanner, NoUsableKeywordWritesNothing) {
    rule.SetKeyDrawingType(dtKeyShow);
    // Adding to the list directly does not compile it; SetKeywords does. The text would otherwise
    // match.
    rule.Keywords().Add(L"if");  // not compiled yet
    EXPECT_TRUE(Scan(L"if").empty());
    EXPECT_EQ(next, 0);
    // The first entry has nothing before its semicolon and the second is blanks, so neither yields
    // a key, even though the text contains ;if as written.
    rule.SetKeywords(Lines({L";if", L"  "}));
    EXPECT_TRUE(Scan(L"if ;if", 5, 0).empty());
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeBeg(memo), -1);
}

TEST_F(KeyScanner, KeyCaseChangeReachesTheKeysOnlyAtTheNextCompile) {
    UseKeywords({L"<html>"});
    rule.SetKeyCase(true);  // keys still upper-cased; the text is now searched as it is
    EXPECT_EQ(RangesOf(Scan(L"<html> <HTML>")), (TRanges{{7, 12}}));
    // Assigning the rule its own list is enough to compile it again; now the keys keep their lower
    // case and match 0..5 instead of 7..12.
    rule.SetKeywords(rule.Keywords());
    EXPECT_EQ(RangesOf(Scan(L"<html> <HTML>")), (TRanges{{0, 5}}));
}

TEST_F(KeyScanner, ARepeatedPassAllocatesNothing) {
    UseKeywords({L"<html>;blue", L"</html>", L"<a href;red", L"<a", L"if", L"a*b", L"x;lime"},
                true);
    std::wstring text;
    for (int i = 0; i < 50; ++i)
        text += L"<html><a href=x>if a*b</a></html>\r\n";
    const int length = static_cast<int>(text.size());
    // This first pass lets the list grow to the size it needs, as the call of ResolveKeys below
    // does for the scratch. Each of the 50 lines gives seven keys, one for each entry, so the
    // counted passes have 350 keys to write.
    const int first = rule.ScanKeys(0, text.c_str(), 0, length, list);
    ASSERT_GT(first, 100);
    TResolveScratch scratch;
    ResolveKeys(list, 0, length - 1, scratch);

    StartCountingAllocations();
    // Emptying keeps the slots, so the same number of keys fits without new memory. Were the slots
    // released, the scan below would allocate again.
    list.EmptyAll();
    const int again = rule.ScanKeys(0, text.c_str(), 0, length, list);
    ResolveKeys(list, 0, length - 1, scratch);
    list.EmptyAll();
    // The pointer goes to the first of the last 300 characters and the start position says where
    // that character lies in the text; the two must move together.
    rule.ScanKeys(0, text.c_str() + length - 300, length - 300, 300, list);
    ResolveKeys(list, length - 300, length - 1, scratch);
    EXPECT_EQ(StopCountingAllocations(), 0);
    EXPECT_EQ(again, first);
}

// The rule belongs to a plain collection instead of a memo's, so there is no key range to widen
// and no OnDraw to call. Keywords are still found, shifted by 3; with dtEventDraw the scan returns
// Index unchanged, which means no key.
TEST(KeyScannerWithoutMemo, FindsKeywordsButCallsNoHandler) {
    TCollection plain(ItemClassOf<TColorRule>);
    auto& rule = static_cast<TColorRule&>(*plain.Add());
    rule.SetKeyDrawingType(dtKeyShow);
    rule.SetKeywords(Lines({L"if"}));
    TKeyDescrList list(10);
    EXPECT_EQ(rule.ScanKeys(0, L"if x", 3, 4, list), 1);
    EXPECT_EQ(list[0].KeyBeg, 3);
    rule.SetKeyDrawingType(dtEventDraw);
    EXPECT_EQ(rule.ScanKeys(1, L"if x", 3, 4, list), 1);
}

// Sets the rule to dtEventDraw with priority 6, which handler keys of priority 0 take over. A test
// must set both OnDraw and a positive ColorLimMax before Scan if the handler is to be called.
class DrawEventScanner : public KeyScanner {
  protected:
    DrawEventScanner() {
        rule.SetKeyDrawingType(dtEventDraw);
        rule.SetZOrder(6);
    }
    int calls = 0;
};

// The block's size is still unset at first and then negative. In both cases the scan gives back
// the Index 4 it was passed, though the list is empty, and takes no slot.
TEST_F(DrawEventScanner, WithoutADrawBlockTheHandlerIsNotCalled) {
    memo.OnDraw = [this](TObject*, const wchar_t*, std::span<TKeyDescr>, int&) { ++calls; };
    EXPECT_TRUE(Scan(L"abc", 0, 4).empty());
    EXPECT_EQ(next, 4);
    memo.SetColorLimMax(-3);
    EXPECT_TRUE(Scan(L"abc", 0, 4).empty());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(list.Count(), 0);
}

// The handler's positions count from the span's start, so 0..4 becomes 50..54 and -60..2 becomes
// -10..52. Priority 0 is replaced by the rule's 6 while 200 stays, and the events 1 and 7 are
// cleared. The fourth record is ignored because ItemsCount is 3.
TEST_F(DrawEventScanner, CopiesTheHandlersKeysShiftedByTheSpanStart) {
    memo.SetColorLimMax(4);
    const std::wstring text = L"hello world";
    memo.OnDraw = [&](TObject* Sender, const wchar_t* FromPos, std::span<TKeyDescr> A,
                      int& ItemsCount) {
        ++calls;
        EXPECT_EQ(Sender, &rule);
        EXPECT_EQ(FromPos, text.c_str());
        EXPECT_EQ(ItemsCount, 0);
        // A failed ASSERT returns from the lambda alone, which keeps the writes below from running
        // past a shorter block; the test itself goes on.
        ASSERT_EQ(A.size(), 4u);
        for (const TKeyDescr& item : A) {
            EXPECT_EQ(item.KeyBeg, 0);
            EXPECT_EQ(item.KeyEnd, 0);
            EXPECT_EQ(item.KeyColor, 0);
            EXPECT_EQ(item.KeyZOrder, 0);
            EXPECT_EQ(item.KeyEvent, 0);
        }
        A[0] = TKeyDescr{0, 4, clBlue, 0, 1};
        A[1] = TKeyDescr{6, 10, clGreen, 200, 7};
        A[2] = TKeyDescr{-60, 2, clRed, 0, 0};
        A[3] = TKeyDescr{99, 99, clLime, 0, 0};  // written but not reported
        ItemsCount = 3;
    };
    const std::vector<TKeyDescr> keys = Scan(text, 50);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(next, 3);
    EXPECT_EQ(RangesOf(keys), (TRanges{{50, 54}, {56, 60}, {-10, 52}}));
    EXPECT_EQ(keys[0].KeyZOrder, 6);
    EXPECT_EQ(keys[1].KeyZOrder, 200);
    EXPECT_EQ(keys[1].KeyColor, clGreen);
    for (const TKeyDescr& key : keys)
        EXPECT_EQ(key.KeyEvent, 0);
    // The key before the text widens nothing.
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeBeg(memo), 50);
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeEnd(memo), 60);
}

TEST_F(DrawEventScanner, TheBlockIsClearedBeforeEveryCall) {
    memo.SetColorLimMax(2);
    memo.OnDraw = [&](TObject*, const wchar_t*, std::span<TKeyDescr> A, int& ItemsCount) {
        EXPECT_EQ(A[1].KeyColor, 0) << "call " << calls;
        // Just record 1 is written although two are reported. Record 0 is still the cleared one,
        // 0..0, and counts as a key, so the first scan gives two. The second call must find record
        // 1 cleared again, and by reporting none it yields nothing.
        A[1] = TKeyDescr{1, 1, clRed, 3, 3};
        ItemsCount = calls++ == 0 ? 2 : 0;
    };
    EXPECT_EQ(Scan(L"ab").size(), 2u);
    EXPECT_TRUE(Scan(L"ab").empty());
    EXPECT_EQ(calls, 2);
}

struct TItemsCountCase {
    int ItemsCount;
    std::size_t Copied;
};

class DrawEventCounts : public DrawEventScanner,
                        public ::testing::WithParamInterface<TItemsCountCase> {};

TEST_P(DrawEventCounts, ReadNoRecordBeyondTheBlock) {
    memo.SetColorLimMax(3);
    memo.OnDraw = [&](TObject*, const wchar_t*, std::span<TKeyDescr> A, int& ItemsCount) {
        // Every record is made valid, so the number of keys copied depends on ItemsCount alone: -5
        // gives none, 2 gives two, and 4 or 1 << 30 gives the three that the block holds.
        for (std::size_t i = 0; i < A.size(); ++i)
            A[i] = TKeyDescr{int(i), int(i), clRed, 0, 0};
        ItemsCount = GetParam().ItemsCount;
    };
    EXPECT_EQ(Scan(L"abc").size(), GetParam().Copied);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawEventCounts,
                         ::testing::Values(TItemsCountCase{-5, 0}, TItemsCountCase{0, 0},
                                           TItemsCountCase{2, 2}, TItemsCountCase{3, 3},
                                           TItemsCountCase{4, 3}, TItemsCountCase{1 << 30, 3}));

TEST_F(DrawEventScanner, AHandlerThatReplacesTheBlockIsReadFromTheNewOne) {
    memo.SetColorLimMax(8);
    memo.OnDraw = [&](TObject*, const wchar_t*, std::span<TKeyDescr>, int& ItemsCount) {
        // This replaces the block while the scan waits for the handler, so the span passed in is
        // left alone and the record is written through DrawArray. The reported 8 is then limited
        // to the one record of the new block.
        memo.SetColorLimMax(1);
        memo.DrawArray()[0] = TKeyDescr{2, 3, clRed, 0, 0};
        ItemsCount = 8;
    };
    EXPECT_EQ(RangesOf(Scan(L"abcd")), (TRanges{{2, 3}}));
}

TEST_F(DrawEventScanner, OffsetsFarOutsideTheTextAreClipped) {
    memo.SetColorLimMax(1);
    memo.OnDraw = [&](TObject*, const wchar_t*, std::span<TKeyDescr> A, int& ItemsCount) {
        // Adding the start 1000 to these offsets would overflow an int. Both ends are clipped to
        // INT_MAX instead, leaving a key of one character at the top of the range.
        A[0] = TKeyDescr{INT_MAX - 5, INT_MAX, clRed, 0, 0};
        ItemsCount = 1;
    };
    EXPECT_EQ(RangesOf(Scan(L"abcd", 1000)), (TRanges{{INT_MAX, INT_MAX}}));
}

TEST_F(DrawEventScanner, AnExceptionFromTheHandlerPassesThrough) {
    memo.SetColorLimMax(1);
    memo.OnDraw = [](TObject*, const wchar_t*, std::span<TKeyDescr>, int&) {
        throw EConvertError(L"handler");
    };
    EXPECT_THROW(Scan(L"x"), EConvertError);
}

struct TPairCase {
    TKeyDrawingType Type;
    std::vector<std::wstring> Entries;
    std::wstring Text;
    TRanges Keys;
    int Next;  // the slot returned, counted from 0
};

void PrintTo(const TPairCase& Row, std::ostream* Out) {
    *Out << (Row.Type == dtBeginEnd ? "pairs" : "line-end keys");
    for (const std::wstring& entry : Row.Entries)
        *Out << " \"" << Printable(entry) << "\"";
    *Out << " in \"" << Printable(Row.Text) << "\"";
}

class PairScanning : public KeyScanner, public ::testing::WithParamInterface<TPairCase> {};

TEST_P(PairScanning, FindsKeysUpToTheirEnd) {
    const TPairCase& row = GetParam();
    rule.SetKeyDrawingType(row.Type);
    TStringList lines;
    for (const std::wstring& entry : row.Entries)
        lines.Add(entry);
    if (row.Type == dtBeginEnd) {
        rule.SetKeyBegEndLst(lines);
    } else {
        rule.SetKeyLineEndLst(lines);
    }
    EXPECT_EQ(RangesOf(Scan(row.Text)), row.Keys);
    EXPECT_EQ(next, row.Next);
}

// The closing key is searched from the opening key's second character, so ab;b closes within ab at
// 0..1 while ab;a does not close. A line-end key stops before the CR LF: in the first such row it
// is 2..5, with the CR at 6. In a line-end entry a leading semicolon can be the key itself, as
// ;;red shows; in a pair entry it means an empty opening key, which ends the table.
INSTANTIATE_TEST_SUITE_P(
    Table, PairScanning,
    ::testing::Values(
        TPairCase{dtBeginEnd, {L"/*;*/"}, L"/*a*//*b*/", {{0, 4}, {5, 9}}, 2},
        // The next opening key is searched from the closing key's second character.
        TPairCase{dtBeginEnd, {L"/*;*/"}, L"/*a*/*b*/", {{0, 4}, {4, 8}}, 2},
        TPairCase{dtBeginEnd, {L"<!--;-->"}, L"<!-->", {{0, 4}}, 1},
        TPairCase{dtBeginEnd, {L"ab;b"}, L"ab", {{0, 1}}, 1},
        TPairCase{dtBeginEnd, {L"ab;a"}, L"ab", {}, 0},
        // At the same position the lower entry wins; otherwise the nearest.
        TPairCase{dtBeginEnd, {L"<a;>", L"<;x"}, L"<a>x", {{0, 2}}, 1},
        TPairCase{dtBeginEnd, {L"<;x", L"<a;>"}, L"<a>x", {{0, 3}}, 1},
        TPairCase{dtBeginEnd, {L"(;)", L"{;}"}, L"{ ( } )", {{0, 4}}, 1},
        // Unclosed: its slot is returned empty and the rule's later keys are not looked for.
        TPairCase{dtBeginEnd, {L"{;}", L"(;)"}, L"{}( {}", {{0, 1}}, 1},
        TPairCase{dtBeginEnd, {L"<!--;;green"}, L"<!-- -->", {}, 0},
        // An empty entry ends the table.
        TPairCase{dtBeginEnd, {L"{;}", L"<!--", L"(;)"}, L"{}()", {{0, 1}}, 1},
        TPairCase{dtBeginEnd, {L";x;red", L"(;)"}, L"()", {}, 0},
        TPairCase{dtBeginEnd, {L"{;}"}, L"", {}, 0},
        TPairCase{dtBeginLineEnd, {L"//"}, L"a // b\r\nc", {{2, 5}}, 1},
        TPairCase{dtBeginLineEnd, {L"//"}, L"// a\r\n// b\r\nx", {{0, 3}, {6, 9}}, 2},
        // A lone CR or LF does not end the key; the end of the span does.
        TPairCase{dtBeginLineEnd, {L"//"}, L"// a\rb\nc", {{0, 7}}, 1},
        TPairCase{dtBeginLineEnd, {L"#", L"//"}, L"a // # x\r\n#", {{2, 7}, {10, 10}}, 2},
        TPairCase{dtBeginLineEnd, {L"//"}, L"//\r\n", {{0, 1}}, 1},
        TPairCase{dtBeginLineEnd, {L"", L"//"}, L"// a", {}, 0},
        TPairCase{dtBeginLineEnd, {L";;red"}, L"a;b\r\n;", {{1, 2}, {5, 5}}, 2}));

TEST_F(KeyScanner, AnUnclosedKeyLeavesItsSlotEmptyForTheNextStep) {
    UsePairs(dtBeginEnd, {L"/*;*/;lime"});
    rule.SetZOrder(4);
    for (int i = 0; i < 5; ++i)
        list.TakeSlot(i) = TKeyDescr{i, i, clAqua, 1, 0};
    // The closed key takes slot 1. The opening key at position 15 finds no closing one, so slot 2
    // is emptied and its number returned: the old aqua key is gone from it, and the next step can
    // write there.
    const std::vector<TKeyDescr> keys = Scan(L"/**/ /* open", 10, 1);
    EXPECT_EQ(next, 2);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].KeyBeg, 10);
    EXPECT_EQ(keys[0].KeyEnd, 13);
    EXPECT_EQ(keys[0].KeyColor, clLime);
    EXPECT_EQ(keys[0].KeyZOrder, 4);
    EXPECT_EQ(keys[0].KeyEvent, 0);
    EXPECT_EQ(list[2].KeyBeg, KeyEmpty);
    EXPECT_EQ(list[3].KeyBeg, 3);
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeBeg(memo), 10);
    EXPECT_EQ(TColorMemoCoreProbe::KeyRangeEnd(memo), 13);
}

TEST_F(KeyScanner, AnUnclosedKeyAtTheEndOfTheListAppendsAnEmptySlot) {
    UsePairs(dtBeginEnd, {L"/*;*/"});
    EXPECT_TRUE(Scan(L"/* open").empty());
    EXPECT_EQ(next, 0);
    // Count is 1 though the scan returns 0: a slot was appended for the open key and left empty.
    // The returned slot tells how many keys there are, Count does not.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0].KeyBeg, KeyEmpty);
}

TEST_F(KeyScanner, ANeverCompiledPairRuleWritesNothing) {
    rule.KeyBegEndLst().Add(L"/*;*/");
    EXPECT_TRUE(Scan(L"/**/").empty());
    rule.SetKeyDrawingType(dtBeginLineEnd);
    EXPECT_TRUE(Scan(L"/**/").empty());
    EXPECT_EQ(list.Count(), 0);
}

// The rule's scan of a span and the sweeps of literal_scanner.h, each into a list of its own
// that is kept from span to span; Keys checks that both wrote the same keys in the same
// order and returns how many.
struct TSweepComparison {
    // Both scans write from slot 0 of lists that may still hold the previous span's keys, so only
    // slots below both returned numbers are compared. A difference in the numbers themselves is
    // reported by the check before the loop.
    int Keys(TColorRule& Rule, const std::wstring& Span, int Start) {
        const int length = static_cast<int>(Span.size());
        const int a = Rule.ScanKeys(0, Span.c_str(), Start, length, Scanned);
        const int b = Sweeps.ScanKeys(Rule, 0, Span.c_str(), Start, length, Swept);
        EXPECT_EQ(a, b);
        for (int i = 0; i < std::min(a, b); ++i) {
            const TKeyDescr& key = Scanned[i];
            const TKeyDescr& swept = Swept[i];
            if (key.KeyBeg != swept.KeyBeg || key.KeyEnd != swept.KeyEnd ||
                key.KeyColor != swept.KeyColor || key.KeyZOrder != swept.KeyZOrder ||
                key.KeyEvent != swept.KeyEvent) {
                ADD_FAILURE() << "slot " << i << ": " << key.KeyBeg << " to " << key.KeyEnd
                              << " in " << std::hex << key.KeyColor << ", swept " << std::dec
                              << swept.KeyBeg << " to " << swept.KeyEnd << " in " << std::hex
                              << swept.KeyColor;
                // One missing key shifts the ones after it, so the first difference says enough.
                break;
            }
        }
        return a;
    }

    TKeyDescrList Scanned{100};
    TKeyDescrList Swept{100};
    literal::TKeywordScanner Sweeps;
};

TEST(KeyScannerAgainstSweeps, CorpusDocumentsGiveTheSameKeysInTheSameOrder) {
    SKIP_WITHOUT_CORPUS();
    const std::vector<std::string> documents = {"leaflet_reference-0.7.7_crlf.html",
                                                "boost-utility_value_init_2002_upper.htm",
                                                "underscore.js",
                                                "kryonet_ServerDiscoveryHandler_crlf.java",
                                                "jlreq_index.html",
                                                "boost-utility_call_traits_2000_latin1.htm"};
    const std::vector<std::vector<std::wstring>> keywordSets = {
        {L"<HTML>;blue", L"</HTML>;blue", L"<BODY>;blue", L"</BODY>; blue", L"<HEAD>; green",
         L"</HEAD>; green", L"<CENTER>; blue", L"</CENTER>; blue", L"<P>; purple", L"</P>; purple",
         L"<BR>; purple", L"<A HREF; Red", L"</A>; Red"},
        {L"<a;red", L"<a href;blue", L"<",    L"</",       L"div",
         L"=",      L"==",           L"===",  L"class",    L"a",
         L"e",      L"the",          L"The",  L"function", L"return",
         L"if",     L"else",         L"this", L"</div>",   L"<div class=\"",
         L"*",      L"a*b",          L"&",    L"&amp;",    L"\r\n",
         L" ",      L"  ",           L"div"},
        {L"public", L"static", L"final", L"void", L"new", L"import", L"java", L".", L"(", L")",
         L";;red", L"{", L"}", L"}\r\n", L"@Override", L"@", L"String", L"int",
         L"private static final long serialVersionUID;lime"}};
    int compared = 0;
    for (const std::string& document : documents) {
        const std::wstring text = CorpusSample(document, 6 * 1024);
        ASSERT_GT(text.size(), 1000u) << document << " not found in " << CorpusDir();
        for (const std::vector<std::wstring>& keywords : keywordSets) {
            // Bit 0 is PartWord and bit 1 is KeyCase, so 0 to 3 gives the four combinations. The
            // same number serves as the priority, which the comparison checks too.
            for (int flags = 0; flags < 4; ++flags) {
                TFakeEdit memo;
                TColorRule& rule = *memo.ColorRules().Add();
                rule.SetKeyDrawingType(dtKeyShow);
                rule.SetPartWord(flags & 1);
                rule.SetKeyCase(flags & 2);
                rule.SetZOrder(static_cast<std::uint8_t>(flags));
                TStringList lines;
                for (const std::wstring& keyword : keywords)
                    lines.Add(keyword);
                // A longer keyword taken from the text itself.
                lines.Add(text.substr(text.size() / 2, 40));
                rule.SetKeywords(lines);

                TSweepComparison comparison;
                // Spans from several line starts, as the drawing pass cuts them.
                for (std::size_t from = 0; from < text.size(); from += text.size() / 3 + 17) {
                    SCOPED_TRACE(document + " flags " + std::to_string(flags));
                    compared +=
                        comparison.Keys(rule, text.substr(from), static_cast<int>(from) + 1000);
                    if (HasFailure()) return;
                }
            }
        }
    }
    // Two scans that find nothing agree as well, so the total must show that keys were compared.
    EXPECT_GT(compared, 10000);
}

// Every span that ends anywhere in the text: keys that end it, keys cut by its end, and
// keywords that begin with a few characters (with some letters in both cases, and some
// not ASCII) or with many.
TEST(KeyScannerAgainstSweeps, SpansEndingAtEveryCharacterGiveTheSameKeys) {
    const std::wstring text =
        L"<a href=x>\u00c9cole <A>x<\u00e9COLE\u00e9cole</a> xX<x\u00c9<A HREF<a";
    // Upper-casing covers a to z alone, so the accented keywords in upper and lower case stay
    // different keys. The first set lists both spellings with different colours, which makes a
    // mix-up visible.
    const std::vector<std::vector<std::wstring>> keywordSets = {
        {L"<a", L"<A HREF;blue", L"\u00e9cole;red", L"\u00c9COLE;lime", L"</A>"},
        {L"<A", L"x<;navy", L"Xx", L"\u00e9COLE"},
        {L"<A", L"X", L"A", L"H", L"\u00c9", L"E;teal", L"</A>"}};
    int compared = 0;
    for (const std::vector<std::wstring>& keywords : keywordSets) {
        for (int flags = 0; flags < 4; ++flags) {
            TFakeEdit memo;
            TColorRule& rule = *memo.ColorRules().Add();
            rule.SetKeyDrawingType(dtKeyShow);
            rule.SetPartWord(flags & 1);
            rule.SetKeyCase(flags & 2);
            TStringList lines;
            for (const std::wstring& keyword : keywords)
                lines.Add(keyword);
            rule.SetKeywords(lines);
            TSweepComparison comparison;
            // Each prefix of the text is a span of its own. A keyword may be cut at its end, and a
            // letter that follows a key may fall outside it, which turns a failed whole word into
            // a key.
            for (std::size_t length = 1; length <= text.size(); ++length) {
                SCOPED_TRACE("flags " + std::to_string(flags) + ", " + std::to_string(length) +
                             " characters");
                compared += comparison.Keys(rule, text.substr(0, length), 0);
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_GT(compared, 1000);
}

struct TSweepCase {
    const char* Name;
    std::vector<std::wstring> Entries;  // keyword entries as written
    // May be empty if WideKeys is not 0, because those characters are added to it. With neither,
    // picking a character would take a remainder by zero.
    std::wstring Alphabet;              // of the made-up keywords and of the text around keys
    int Generated = 0;                  // made-up keywords
    int WideKeys = 0;  // two-character keywords over that many characters from U+3400
    int TextLength = 3000;
};

void PrintTo(const TSweepCase& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class KeywordsAgainstSweeps : public ::testing::TestWithParam<TSweepCase> {};

TEST_P(KeywordsAgainstSweeps, GiveTheSameKeysInTheSameOrder) {
    const TSweepCase& row = GetParam();
    // The fixed seed gives the same keywords and text in each run, so a failure can be repeated.
    // Plain modulo keeps this true across libraries: the standard fixes the numbers of mt19937 but
    // not those of the distributions.
    std::mt19937 random(20240607);
    auto pick = [&](std::size_t Count) { return static_cast<std::size_t>(random() % Count); };

    std::vector<std::wstring> entries = row.Entries;
    std::wstring alphabet = row.Alphabet;
    for (int i = 0; i < row.WideKeys; ++i) {
        alphabet += static_cast<wchar_t>(0x3400 + i);
        // 7919 and 40000 have no common factor, so with that many keys the second characters are
        // all different too, in a shuffled order. The largest code is then 0x3400 + 39999, or
        // 53311, which still fits a 16-bit wchar_t below the surrogates.
        entries.push_back({static_cast<wchar_t>(0x3400 + i),
                           static_cast<wchar_t>(0x3400 + (i * 7919) % row.WideKeys)});
    }
    // Half of the made-up keywords go on from an earlier one, so that many share long
    // beginnings and many are the beginnings of others.
    for (int i = 0; i < row.Generated; ++i) {
        // With no entries yet the key starts empty, and pick is not called with a count of zero.
        std::wstring key = !entries.empty() && random() % 2 ? entries[pick(entries.size())] : L"";
        key = key.substr(0, key.find(L';'));
        for (std::size_t n = 1 + pick(4); n > 0; --n)
            key += alphabet[pick(alphabet.size())];
        // The remainder gives fifty colours, so neighbouring entries differ and a key credited to
        // the wrong one of them shows.
        entries.push_back(key + L";$" + std::to_wstring(i % 50));
    }
    std::vector<std::wstring> keys;
    TStringList lines;
    for (const std::wstring& entry : entries) {
        lines.Add(entry);
        keys.push_back(entry.substr(0, entry.find(L';')));
    }

    // Keys in any letter case between characters of the alphabet, blanks, line breaks and
    // characters that do or do not count as letters.
    std::wstring text;
    while (static_cast<int>(text.size()) < row.TextLength) {
        switch (pick(3)) {
            case 0:
                // Capitals from A to Z turn lower case about half of the time, so under KeyCase
                // some copies match and others do not. Other characters, accented capitals
                // included, stay as they are.
                for (wchar_t c : keys[pick(keys.size())])
                    text += c >= L'A' && c <= L'Z' && random() % 2 ? wchar_t(c + 32) : c;
                break;
            case 1:
                text += alphabet[pick(alphabet.size())];
                break;
            default:
                // The literal has eight characters, so pick(8) reaches each of them and not the
                // terminator. Next to a key, @ and x count as letters and the other six do not.
                text += L" \r\n.@_x9"[pick(8)];
        }
    }

    int compared = 0;
    for (int flags = 0; flags < 4; ++flags) {
        SCOPED_TRACE("flags " + std::to_string(flags));
        TFakeEdit memo;
        TColorRule& rule = *memo.ColorRules().Add();
        rule.SetKeyDrawingType(dtKeyShow);
        rule.SetPartWord(flags & 1);
        rule.SetKeyCase(flags & 2);
        rule.SetKeywords(lines);
        TSweepComparison comparison;
        compared += comparison.Keys(rule, text, 0);
        // This shorter span reuses the lists, which still hold keys of the whole text behind the
        // new ones. The cut at a third may fall in the middle of a key.
        compared += comparison.Keys(rule, text.substr(text.size() / 3), 500);
        if (HasFailure()) return;
    }
    EXPECT_GT(compared, 100);
}

// The rows vary how keywords relate: shared beginnings, keywords inside others, the same key under
// several colours, and accented or wide characters. The last one sets 40200 keywords, 40000 of
// them wide, against a text of about 600 characters.
INSTANTIATE_TEST_SUITE_P(
    Table, KeywordsAgainstSweeps,
    ::testing::Values(
        TSweepCase{"ManySharingALongBeginning",
                   {L"<COMMON-PREFIX-", L"<COMMON-PREFIX-KEY>;blue", L"<COMMON"},
                   L"ABCDEFXYZ-<>01",
                   800},
        TSweepCase{"Overlapping",
                   {L"ABA", L"BAB", L"ABAB", L"A", L"AA", L"AAA", L"BA", L"AB", L"B"},
                   L"ABab ",
                   30},
        TSweepCase{"BeginningsAndEndsOfOthers",
                   {L"<A", L"<A HREF;blue", L"<A HREF=", L"<", L"<AB", L"HREF", L"REF", L"EF",
                    L"A HREF=\"X\">"},
                   L"<A HREF=\"x\"> ",
                   40},
        TSweepCase{"FewFirstCharactersSomeInBothCases",
                   {L"<a", L"<A HREF;blue", L"\u00e9cole;red", L"x<;lime", L"Xx", L"<\u00e9"},
                   L"<aAxX\u00e9\u00c9 hrefHREFcoleCOLE",
                   0,
                   0,
                   20000},
        TSweepCase{"SameKeyInSeveralEntries",
                   {L"if;red", L"IF;blue", L"if;lime", L"<b>", L"<B>;navy", L"<b>;navy"},
                   L"ifIF<>bB ",
                   0},
        TSweepCase{"NonAscii",
                   {L"\u00e9", L"\u00c9COLE", L"\u00e9cole", L"\u6f22\u5b57", L"\u5b57", L"\u00df",
                    L"<\u00e4>", L"\u00c4", L"\u00ff", L"\u0100", L"x\u00e9y", L"\U0001F600"},
                   L"\u00e9\u00c9\u6f22\u5b57\u00df\u00e4\u00c4\u00ff\u0100\u0101 xyECOLecol<>",
                   60},
        TSweepCase{"ManyShortOnesOverFewCharacters", {}, L"abcAB*+@_ ", 2000},
        TSweepCase{"MoreCharactersThanAMoveTableHasRoomFor", {}, L"", 200, 40000, 600}),
    [](const testing::TestParamInfo<TSweepCase>& info) { return info.param.Name; });

}  // namespace
