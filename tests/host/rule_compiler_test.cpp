// Compiling a rule's lists: entries, colours, the keyword string and table, the pair
// table, preparation and copying a rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "controls/colmemo/color_rules.h"
#include "counting_allocator.h"
#include "fake_edit.h"
#include "color_rules_probe.h"
#include "platform/sysutils.h"

namespace {

// A default colour no entry names, so that a default is never mistaken for "red".
constexpr TColor kDefault = 0x123456;

// Adds the items in the order given. An empty string stays a line of its own: PairEntries depends
// on that when it expects the second line in entry 1 after an empty first one.
TStringList Lines(std::initializer_list<const wchar_t*> Items) {
    TStringList list;
    for (const wchar_t* item : Items)
        list.Add(item);
    return list;
}

// Makes a one-character string whose code is the slot number. The key string stores slots as raw
// character codes, so slot 1 is the character with code 1 and not the digit "1".
std::wstring SlotChar(int Slot) {
    return std::wstring(1, static_cast<wchar_t>(Slot));
}

// Gives each test a fresh memo and one rule in it. The memo must stay declared before the
// reference: members are initialised in the order of declaration, and the rule is bound to an item
// that the memo's own collection creates.
class RuleCompiler : public ::testing::Test {
  protected:
    // The default colour is set before a test fills any list, so the first compile already gives
    // kDefault to entries that name no colour.
    RuleCompiler() : rule(*memo.ColorRules().Add()) { rule.SetDefKeyColor(kDefault); }
    TFakeEdit memo;
    TColorRule& rule;
};

// One row holds a single line of the keyword list, the case setting to compile it with, and the
// key and colour expected. The colour is not looked at when Key is nullopt.
struct TKeywordEntry {
    const wchar_t* Entry;
    bool KeyCase;
    std::optional<std::wstring> Key;  // nullopt: the line is skipped
    TColor Color;
};

// WithParamInterface is used because RuleCompiler already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class KeywordEntries : public RuleCompiler, public ::testing::WithParamInterface<TKeywordEntry> {};

TEST_P(KeywordEntries, CompileToKeyAndColour) {
    const TKeywordEntry& row = GetParam();
    // Set before the list, so that the compile done by SetKeywords already folds or keeps the
    // case. With the flag off "<p>;red" yields the key "<P>", with it on "<p>".
    rule.SetKeyCase(row.KeyCase);
    rule.SetKeywords(Lines({row.Entry}));
    // A skipped line leaves no table entry, so there is nothing to index below and the test ends
    // here.
    if (!row.Key) {
        EXPECT_TRUE(TColorRuleProbe::KeyTable(rule).empty());
        return;
    }
    // The layout is a star, the key, "*+", the slot character and a closing star. For "<p>;red"
    // without KeyCase that is "*<P>*+", the character with code 1, then "*". A lone entry gets
    // slot 1.
    EXPECT_EQ(TColorRuleProbe::KeyString(rule), L"*" + *row.Key + L"*+" + SlotChar(1) + L"*");
    EXPECT_EQ(TColorRuleProbe::Colors(rule, 1), row.Color);
    // An ASSERT, because the next two lines read element 0 and would go out of bounds on an empty
    // table.
    ASSERT_EQ(TColorRuleProbe::KeyTable(rule).size(), 1u);
    EXPECT_EQ(TColorRuleProbe::KeyTable(rule)[0].Key, *row.Key);
    EXPECT_EQ(TColorRuleProbe::KeyTable(rule)[0].Color, row.Color);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeywordEntries,
    ::testing::Values(TKeywordEntry{L"<HTML>;blue", false, L"<HTML>", clBlue},
                      TKeywordEntry{L"</BODY>; blue", false, L"</BODY>", clBlue},
                      TKeywordEntry{L"<A HREF; Red", false, L"<A HREF", clRed},
                      TKeywordEntry{L"<p>;red", false, L"<P>", clRed},
                      TKeywordEntry{L"<p>;red", true, L"<p>", clRed},
                      TKeywordEntry{L"<P> ;red", false, L"<P> ", clRed},
                      TKeywordEntry{L" <p>;red", false, L" <P>", clRed},
                      TKeywordEntry{L"<P>", false, L"<P>", kDefault},
                      TKeywordEntry{L"<P>;", false, L"<P>", kDefault},
                      TKeywordEntry{L"<P>; \t ", false, L"<P>", kDefault},
                      TKeywordEntry{L";red", false, std::nullopt, 0},
                      TKeywordEntry{L"   ", false, std::nullopt, 0},
                      TKeywordEntry{L"", false, std::nullopt, 0},
                      TKeywordEntry{L" \t ;red", false, std::nullopt, 0},
                      TKeywordEntry{L"<X>;nonsense", false, L"<X>", clWhite},
                      TKeywordEntry{L"<X>;clRed", false, L"<X>", clWhite},
                      TKeywordEntry{L"<X>;bad", false, L"<X>", 0xAD0B00},
                      TKeywordEntry{L"<X>;#12345678", false, L"<X>", 0x785634},
                      TKeywordEntry{L"<X>;#123456789", false, L"<X>", clWhite},
                      TKeywordEntry{L"<X>;#$00FF00", false, L"<X>", 0x00FF00},
                      TKeywordEntry{L"a;b;red", false, L"A", clWhite},
                      TKeywordEntry{L"a*b;red", false, L"A*B", clRed},
                      TKeywordEntry{L"\u00e4x;red", false, L"\u00e4X", clRed}));

struct TColorText {
    const wchar_t* Text;
    TColor Color;
};

class ColourParts : public ::testing::TestWithParam<TColorText> {};

// Calls ParseKeyColor directly with the part that would follow the semicolon, so no rule or
// default colour is involved. An empty text therefore gives clWhite here, whereas an empty colour
// part in a keyword line gives the rule's default.
TEST_P(ColourParts, ReadAsNameOrRrggbb) {
    EXPECT_EQ(ParseKeyColor(GetParam().Text), GetParam().Color) << GetParam().Text;
}

// The digits are in RRGGBB order while TColor keeps red in the low byte, so "ABCDEF" becomes
// 0xEFCDAB. Short numbers are filled with zeros on the left: "# $FF" is 0000FF, pure blue,
// 0xFF0000. Of eight digits the last six count, so "12345678" is read as 345678 and gives
// 0x785634, but ten digits give clWhite. Names match as whole words in differing case and with
// blanks around them; "reddish" does not match.
INSTANTIATE_TEST_SUITE_P(
    Table, ColourParts,
    ::testing::Values(TColorText{L"#FF0000", 0x0000FF}, TColorText{L"$FF0000", 0x0000FF},
                      TColorText{L"ff0000", 0x0000FF}, TColorText{L"0000FF", 0xFF0000},
                      TColorText{L"ABCDEF", 0xEFCDAB}, TColorText{L"  Red  ", clRed},
                      TColorText{L"fuchsia", clFuchsia}, TColorText{L"Gray", clGray},
                      TColorText{L"#", clWhite}, TColorText{L"$", clWhite},
                      TColorText{L"", clWhite}, TColorText{L"# $FF", 0xFF0000},
                      TColorText{L"12 34", clWhite}, TColorText{L"1234567890", clWhite},
                      TColorText{L"12345678", 0x785634}, TColorText{L"reddish", clWhite},
                      TColorText{L"0x00FF00", clWhite}));

// Every code from 0 to 32 is a blank, and blanks are skipped only in front of a "$".
struct TBlankColour {
    // A std::wstring and not a pointer, because one row contains a character of code 0, which
    // would end a plain C string early.
    std::wstring Text;
    TColor Color;
};

class BlanksBeforeTheDollar : public ::testing::TestWithParam<TBlankColour> {};

TEST_P(BlanksBeforeTheDollar, AreSkippedWhateverTheirCode) {
    EXPECT_EQ(ParseKeyColor(GetParam().Text), GetParam().Color);
}

// The length 9 in the second row counts "#", the zero character, "$" and six digits; without it
// the text would stop after "#". The last two rows mark the limits: a tab with no "$" behind it is
// not skipped, and "!" has code 33, the first code that is not a blank.
INSTANTIATE_TEST_SUITE_P(Table, BlanksBeforeTheDollar,
                         ::testing::Values(TBlankColour{L"#\t$00FF00", 0x00FF00},
                                           TBlankColour{std::wstring(L"#\0$FF0000", 9), 0x0000FF},
                                           TBlankColour{L"#\x01\x1f $FF", 0xFF0000},
                                           TBlankColour{L"#\r\n$00FF00", 0x00FF00},
                                           TBlankColour{L"#\t00FF00", clWhite},
                                           TBlankColour{L"#!$00FF00", clWhite}));

// Says which list a row is put in. Both lists compile into the same pair table, so one set of
// checks serves both.
enum class TPairList { BegEnd, LineEnd };

// One row holds the first line of a pair list and what entry 0 should contain after the compile.
// Line-end rows expect an empty EndKey, since such a key runs to the end of the line and has no
// closing partner.
struct TPairEntry {
    TPairList List;
    const wchar_t* Entry;
    std::optional<std::wstring> BeginKey;  // nullopt: the entry stays empty
    std::wstring EndKey;
    TColor Color;
};

// Shares the rule and its default colour with the keyword tests, so a pair line that names no
// colour is expected to come out as kDefault.
class PairEntries : public RuleCompiler, public ::testing::WithParamInterface<TPairEntry> {};

TEST_P(PairEntries, CompileToKeysAndColour) {
    const TPairEntry& row = GetParam();
    if (row.List == TPairList::BegEnd) {
        // A usable second line goes with every row. It shows that an unusable first line leaves
        // its own entry empty and does not move the later lines up: the index in the table is the
        // index in the list.
        rule.SetKeyBegEndLst(Lines({row.Entry, L"<b>;</b>;red"}));
    } else {
        rule.SetKeyLineEndLst(Lines({row.Entry, L"//;red"}));
    }
    ASSERT_NE(TColorRuleProbe::Pairs(rule), nullptr);
    // The count is the fixed size of the table and not the number of lines given, which is two
    // here. Entries without a usable line are told apart by their empty BeginKey.
    EXPECT_EQ(TColorRuleProbe::PairCount(rule), PairTableSize);
    const TKeyPair& pair = TColorRuleProbe::Pairs(rule)[0];
    // The second line fills entry 1 whatever the first did.
    EXPECT_NE(std::wstring(TColorRuleProbe::Pairs(rule)[1].BeginKey), L"");
    // For an unusable line both keys must be empty. The colour is left unchecked, so no
    // expectation about it is made here.
    if (!row.BeginKey) {
        EXPECT_EQ(std::wstring(pair.BeginKey), L"");
        EXPECT_EQ(std::wstring(pair.EndKey), L"");
        return;
    }
    EXPECT_EQ(std::wstring(pair.BeginKey), *row.BeginKey);
    EXPECT_EQ(std::wstring(pair.EndKey), row.EndKey);
    EXPECT_EQ(pair.PairColor, row.Color);
}

// Keys are cut to six characters: "abcdefgh;12345678;red" keeps "abcdef" and "123456". A begin/end
// line needs a begin key and a semicolon, while an empty end key is accepted, as in "<!--;;green".
// In the line-end list a leading semicolon belongs to the key, so ";;red" is the key ";" in red.
// ";ab;red" is not split at its second semicolon: the whole line is the key, cut to ";ab;re", and
// the default colour applies.
INSTANTIATE_TEST_SUITE_P(
    Table, PairEntries,
    ::testing::Values(TPairEntry{TPairList::BegEnd, L"<!--;-->;green", L"<!--", L"-->", clGreen},
                      TPairEntry{TPairList::BegEnd, L"<!--;-->", L"<!--", L"-->", kDefault},
                      TPairEntry{TPairList::BegEnd, L"<!--;-->; ", L"<!--", L"-->", kDefault},
                      TPairEntry{TPairList::BegEnd, L"<!--;;green", L"<!--", L"", clGreen},
                      TPairEntry{TPairList::BegEnd, L"<!--", std::nullopt, L"", 0},
                      TPairEntry{TPairList::BegEnd, L";x;red", std::nullopt, L"", 0},
                      TPairEntry{TPairList::BegEnd, L"", std::nullopt, L"", 0},
                      TPairEntry{TPairList::BegEnd, L"abcdefgh;12345678;red", L"abcdef", L"123456",
                                 clRed},
                      TPairEntry{TPairList::BegEnd, L" a ; b ;blue", L" a ", L" b ", clBlue},
                      TPairEntry{TPairList::BegEnd, L"<A;b>;bad", L"<A", L"b>", 0xAD0B00},
                      TPairEntry{TPairList::LineEnd, L"//;gray", L"//", L"", clGray},
                      TPairEntry{TPairList::LineEnd, L";;red", L";", L"", clRed},
                      TPairEntry{TPairList::LineEnd, L";", L";", L"", kDefault},
                      TPairEntry{TPairList::LineEnd, L";ab;red", L";ab;re", L"", kDefault},
                      TPairEntry{TPairList::LineEnd, L"abcdefgh;red", L"abcdef", L"", clRed},
                      TPairEntry{TPairList::LineEnd, L"REM", L"REM", L"", kDefault},
                      TPairEntry{TPairList::LineEnd, L"", std::nullopt, L"", 0}));

// Slots belong to colours, not to keywords. Blue takes slot 1 and red slot 2; the empty line uses
// none; "#0000FF" is blue again and returns to slot 1; green takes 3; "<e>" has no colour, so the
// default takes 4; the last red returns to slot 2. Slot 5 stays 0 because four distinct colours
// were seen.
TEST_F(RuleCompiler, KeywordsShareSlotsNumberedByFirstAppearance) {
    rule.SetKeywords(
        Lines({L"<a>;blue", L"<b>;red", L"", L"<c>;#0000FF", L"<d>;green", L"<e>", L"<f>;red"}));
    const std::wstring expected = L"*<A>*+" + SlotChar(1) + L"*<B>*+" + SlotChar(2) + L"*<C>*+" +
                                  SlotChar(1) + L"*<D>*+" + SlotChar(3) + L"*<E>*+" + SlotChar(4) +
                                  L"*<F>*+" + SlotChar(2) + L"*";
    EXPECT_EQ(TColorRuleProbe::KeyString(rule), expected);
    EXPECT_EQ(TColorRuleProbe::Colors(rule, 1), clBlue);
    EXPECT_EQ(TColorRuleProbe::Colors(rule, 2), clRed);
    EXPECT_EQ(TColorRuleProbe::Colors(rule, 3), clGreen);
    EXPECT_EQ(TColorRuleProbe::Colors(rule, 4), kDefault);
    EXPECT_EQ(TColorRuleProbe::Colors(rule, 5), 0);
}

// The numbers 1 to 43 are read as hex digits, so they give 43 distinct colours, two more than
// there are slots. This covers what happens to the surplus.
TEST_F(RuleCompiler, FortyOneColoursFillTheSlotsAndLaterOnesKeepTheirOwn) {
    TStringList lines;
    for (int i = 1; i <= 43; ++i)
        lines.Add(L"k" + std::to_wstring(i) + L";$" + std::to_wstring(i));
    rule.SetKeywords(lines);
    // Checked after all 43 lines were compiled, so it also shows that colours 42 and 43 did not
    // overwrite slot 41, although their keys carry its code.
    for (int slot = 1; slot <= ColorSlotCount; ++slot) {
        EXPECT_EQ(TColorRuleProbe::Colors(rule, slot), ParseKeyColor(L"$" + std::to_wstring(slot)))
            << slot;
    }
    // The slot code stays within 1 to 41; the table keeps the entry's own colour.
    EXPECT_NE(TColorRuleProbe::KeyString(rule).find(L"*K42*+" + SlotChar(41) + L"*"),
              std::wstring::npos);
    EXPECT_NE(TColorRuleProbe::KeyString(rule).find(L"*K43*+" + SlotChar(41) + L"*"),
              std::wstring::npos);
    ASSERT_EQ(TColorRuleProbe::KeyTable(rule).size(), 43u);
    // Indices 41 and 42 are the 42nd and 43rd entries. Their own colours survive in the table,
    // whereas looking them up through the slot in the key string would give the colour of "k41".
    EXPECT_EQ(TColorRuleProbe::KeyTable(rule)[41].Color, ParseKeyColor(L"$42"));
    EXPECT_EQ(TColorRuleProbe::KeyTable(rule)[42].Color, ParseKeyColor(L"$43"));
}

// Usable entries in list order, duplicates kept, each with its own colour or the default.
TEST_F(RuleCompiler, KeywordTableHoldsTheUsableEntriesInListOrder) {
    // Nine lines give seven entries: the blank line and ";x" have no usable key. "x+y" shows that
    // a plus sign inside a key does not split it, although "+" also stands before the slot in the
    // key string.
    rule.SetKeywords(Lines({L"<html>;blue", L"</html>", L"  ", L"<A HREF; Red", L";x", L"if;lime",
                            L"<html>;blue", L"<p> ;#808080", L"x+y;navy"}));
    const std::vector<std::pair<std::wstring, TColor>> expected = {
        {L"<HTML>", clBlue}, {L"</HTML>", kDefault}, {L"<A HREF", clRed}, {L"IF", clLime},
        {L"<HTML>", clBlue}, {L"<P> ", clGray},      {L"X+Y", clNavy}};
    ASSERT_EQ(TColorRuleProbe::KeyTable(rule).size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(TColorRuleProbe::KeyTable(rule)[i].Key, expected[i].first) << i;
        EXPECT_EQ(TColorRuleProbe::KeyTable(rule)[i].Color, expected[i].second) << i;
        // A round trip: the slot found for a colour must hold that same colour. It ties the table,
        // which stores colours, to the slots used by the key string.
        EXPECT_EQ(
            TColorRuleProbe::Colors(rule, TColorRuleProbe::ColourSlot(rule, expected[i].second)),
            expected[i].second)
            << i;
    }
}

TEST_F(RuleCompiler, RecompilingReplacesTheWholeKeywordTable) {
    rule.SetKeywords(Lines({L"a;red", L"b;blue", L"c;green"}));
    // The second list is shorter on purpose. Entries left from the first would show in the table
    // size, and a slot numbering that went on from before would put lime in slot 4 instead of 1.
    rule.SetKeywords(Lines({L"d;lime"}));
    EXPECT_EQ(TColorRuleProbe::KeyString(rule), L"*D*+" + SlotChar(1) + L"*");
    ASSERT_EQ(TColorRuleProbe::KeyTable(rule).size(), 1u);
    EXPECT_EQ(TColorRuleProbe::Colors(rule, 1), clLime);
    EXPECT_EQ(rule.Keywords().Count(), 1);
}

// Runs both lists on one rule, so the second round also has to overwrite a table that the first
// round filled completely.
TEST_F(RuleCompiler, OnlyTheFirstFortyPairLinesAreCompiled) {
    for (const TPairList kind : {TPairList::BegEnd, TPairList::LineEnd}) {
        TStringList lines;
        // The bound is inclusive and makes one line more than the table holds. The surplus line
        // stays in the list, as the counts below show, but gets no entry.
        for (int i = 0; i <= PairTableSize; ++i)
            lines.Add(L"k" + std::to_wstring(i) + L";e;red");
        if (kind == TPairList::BegEnd) {
            rule.SetKeyBegEndLst(lines);
            EXPECT_EQ(rule.KeyBegEndLst().Count(), PairTableSize + 1);
        } else {
            rule.SetKeyLineEndLst(lines);
            EXPECT_EQ(rule.KeyLineEndLst().Count(), PairTableSize + 1);
        }
        ASSERT_EQ(TColorRuleProbe::PairCount(rule), PairTableSize);
        for (int i = 0; i < PairTableSize; ++i) {
            EXPECT_EQ(std::wstring(TColorRuleProbe::Pairs(rule)[i].BeginKey),
                      L"k" + std::to_wstring(i));
        }
    }
}

TEST_F(RuleCompiler, CompilingAPairListClearsTheEntriesOfTheOther) {
    // Fills entries 0 to 2, so that one line-end key afterwards leaves two entries and one end key
    // that have to be cleared. A stale "-->" in entry 0 would turn the line-end key into a pair.
    rule.SetKeyBegEndLst(Lines({L"<!--;-->", L"/*;*/", L"{;}"}));
    const TKeyPair* table = TColorRuleProbe::Pairs(rule);
    rule.SetKeyLineEndLst(Lines({L"//"}));
    EXPECT_EQ(TColorRuleProbe::Pairs(rule), table);  // allocated once, then only cleared
    EXPECT_EQ(std::wstring(TColorRuleProbe::Pairs(rule)[0].BeginKey), L"//");
    EXPECT_EQ(std::wstring(TColorRuleProbe::Pairs(rule)[0].EndKey), L"");
    EXPECT_EQ(std::wstring(TColorRuleProbe::Pairs(rule)[1].BeginKey), L"");
    EXPECT_EQ(std::wstring(TColorRuleProbe::Pairs(rule)[2].BeginKey), L"");
}

// Used is the expected result of Prepare. The vectors are the lines of the three lists before the
// call.
struct TPrepareCase {
    TKeyDrawingType Type;
    std::vector<const wchar_t*> Keywords, BegEnd, LineEnd;
    bool Used;
    const wchar_t* FirstPairKey;  // entry 0 of the pair table afterwards
};

class Preparing : public RuleCompiler, public ::testing::WithParamInterface<TPrepareCase> {};

TEST_P(Preparing, CompilesTheListsItsTypeUses) {
    const TPrepareCase& row = GetParam();
    // The type is chosen first, then lines are added to the lists directly. Adding a line does not
    // compile it, unlike the Set functions, so the keys found afterwards come from Prepare.
    rule.SetKeyDrawingType(row.Type);
    for (const wchar_t* line : row.Keywords)
        rule.Keywords().Add(line);
    for (const wchar_t* line : row.BegEnd)
        rule.KeyBegEndLst().Add(line);
    for (const wchar_t* line : row.LineEnd)
        rule.KeyLineEndLst().Add(line);
    EXPECT_EQ(rule.Prepare(), row.Used);
    // The pair table must exist after Prepare even where no pair line was given, as for a
    // dtKeyShow rule with one keyword. Its entry 0 then has an empty key.
    ASSERT_NE(TColorRuleProbe::Pairs(rule), nullptr);
    EXPECT_EQ(std::wstring(TColorRuleProbe::Pairs(rule)[0].BeginKey), row.FirstPairKey);
    // Works out whether the row has a keyword that can be compiled: a key part with something
    // other than spaces in it. Rows have at most one keyword, so the table size below is either 1
    // or 0.
    const bool usableKeyword =
        std::any_of(row.Keywords.begin(), row.Keywords.end(), [](auto Entry) {
            const std::wstring_view key = KeywordKey(Entry);
            return key.find_first_not_of(L" ") != std::wstring_view::npos;
        });
    EXPECT_EQ(TColorRuleProbe::KeyTable(rule).size(),
              row.Type == dtKeyShow && usableKeyword ? 1u : 0u);
}

// Prepare's result depends on lines being present, not on their being usable: "   " as a keyword,
// ";" as a pair and an empty line-end line all give true while no key is compiled. A dtKeyShow
// rule uses the begin/end list as well as its keywords. The line-end list counts for
// dtBeginLineEnd alone, and for dtEventDraw a keyword does not count.
INSTANTIATE_TEST_SUITE_P(
    Table, Preparing,
    ::testing::Values(TPrepareCase{dtKeyShow, {L"a"}, {}, {L"//"}, true, L""},
                      TPrepareCase{dtKeyShow, {L"   "}, {}, {}, true, L""},
                      TPrepareCase{dtKeyShow, {}, {L"/*;*/"}, {}, true, L"/*"},
                      TPrepareCase{dtKeyShow, {}, {}, {L"//"}, false, L""},
                      TPrepareCase{dtEventDraw, {L"a"}, {}, {L"//"}, false, L""},
                      TPrepareCase{dtEventDraw, {}, {L";"}, {}, true, L""},
                      TPrepareCase{dtBeginEnd, {L"a"}, {L"/*;*/"}, {L"//"}, true, L"/*"},
                      TPrepareCase{dtBeginEnd, {}, {}, {L"//"}, false, L""},
                      TPrepareCase{dtBeginLineEnd, {}, {L"/*;*/"}, {L"//"}, true, L"//"},
                      TPrepareCase{dtBeginLineEnd, {}, {}, {L""}, true, L""}));

// With lines present, a call that prepares switches NeedPrepare off, and the following call merely
// switches it on again. A line added right after a preparing call is therefore compiled by the
// second call from there, not the first.
TEST(PrepareAll, AlternatesWhileTheRulesHaveLines) {
    TFakeEdit memo;
    TDrawRules& rules = memo.ColorRules();
    TColorRule* keywords = rules.Add();
    keywords->SetKeyDrawingType(dtKeyShow);
    keywords->Keywords().Add(L"a");
    TColorRule* disabled = rules.Add();
    disabled->SetEnabled(false);
    disabled->KeyBegEndLst().Add(L"/*;*/");

    rules.PrepareAll();  // prepares every rule, disabled ones too
    EXPECT_EQ(TColorRuleProbe::KeyString(*keywords), L"*A*+" + SlotChar(1) + L"*");
    EXPECT_EQ(std::wstring(TColorRuleProbe::Pairs(*disabled)[0].BeginKey), L"/*");
    EXPECT_FALSE(TDrawRulesProbe::NeedPrepare(rules));

    // Changing the list does not raise NeedPrepare by itself, so the next call leaves the table at
    // one entry and the call after that brings it to two.
    keywords->Keywords().Add(L"b");
    rules.PrepareAll();  // prepares nothing
    EXPECT_EQ(TColorRuleProbe::KeyTable(*keywords).size(), 1u);
    EXPECT_TRUE(TDrawRulesProbe::NeedPrepare(rules));

    rules.PrepareAll();
    EXPECT_EQ(TColorRuleProbe::KeyTable(*keywords).size(), 2u);
    EXPECT_FALSE(TDrawRulesProbe::NeedPrepare(rules));
}

// The line-end line does not count for a dtKeyShow rule, so Prepare finds nothing in use and
// NeedPrepare stays on. Three passes are made because an alternating flag would fail on the
// second.
TEST(PrepareAll, RulesWithoutLinesArePreparedEveryTime) {
    TFakeEdit memo;
    TColorRule* rule = memo.ColorRules().Add();
    rule->SetKeyDrawingType(dtKeyShow);
    rule->KeyLineEndLst().Add(L"not used by a keyword rule");
    for (int pass = 0; pass < 3; ++pass) {
        // A stale table that only a compile of the (empty) keyword list replaces.
        rule->SetKeywords(Lines({L"stale"}));
        // Empties the lines but not the compiled table, which still holds "stale". If PrepareAll
        // left this pass out, the entry would still be there for the check below.
        rule->Keywords().Clear();
        memo.ColorRules().PrepareAll();
        EXPECT_TRUE(TDrawRulesProbe::NeedPrepare(memo.ColorRules()));
        EXPECT_TRUE(TColorRuleProbe::KeyTable(*rule).empty()) << "pass " << pass;
    }
}

// A text with keywords, pairs and line-end keys in it.
constexpr const wchar_t* kChangedText =
    L"<b>bold</b> <B> if x elif /* note */ y // tail\r\n"
    L"<i>it</i> IF z\r\n";

// A rule of the given type with lines in all three lists, filled as an application does.
TColorRule& AddFilledRule(TFakeEdit& Memo, TKeyDrawingType Type) {
    TColorRule& rule = *Memo.ColorRules().Add();
    rule.SetKeyDrawingType(Type);
    rule.SetDefKeyColor(kDefault);
    rule.SetZOrder(1);
    // In each of the three lists one line names a colour and the other does not, so a change of
    // the default colour shows for each of the rule types. The keys occur in kChangedText, which
    // lets the drawn calls differ between types.
    for (const wchar_t* line : {L"<b>;blue", L"if"})
        rule.Keywords().Add(line);
    for (const wchar_t* line : {L"/*;*/;green", L"<i>;</i>"})
        rule.KeyBegEndLst().Add(line);
    for (const wchar_t* line : {L"//;gray", L"IF"})
        rule.KeyLineEndLst().Add(line);
    return rule;
}

// Clears the recorded calls first, so the result holds this pass alone and can be compared with
// passes of other memos. The pass also moves the prepare cycle on by one step; some tests call it
// for that effect and ignore the result.
std::vector<TDrawCall> DrawnByAPass(TFakeEdit& Memo) {
    Memo.Canvas.Calls.clear();
    Memo.DrawKeys(false);
    return Memo.Canvas.Calls;
}

struct TRuleChange {
    const char* Name;
    TKeyDrawingType Type;
    // Takes the memo as well as the rule, because one row replaces the memo's whole set of rules
    // instead of editing the given one.
    std::function<void(TFakeEdit& Memo, TColorRule& Rule)> Change;
    bool Redraws = true;  // false: the prepared rule draws what it drew before
};

// GoogleTest finds this function by the argument's type and uses it when it reports a failing row.
// Without it the struct would be printed as raw bytes.
void PrintTo(const TRuleChange& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class ChangingARule : public ::testing::TestWithParam<TRuleChange> {};

// After a pass that prepared the rules the next one does not, so a change made then shows
// in the second pass after it; a change made after a pass that did not prepare, in the next.
TEST_P(ChangingARule, ShowsInTheNextPassThatPrepares) {
    const TRuleChange& row = GetParam();
    TFakeEdit fresh;
    fresh.SetText(kChangedText);
    // Here the change comes before the first pass, so the drawing shows the changed settings with
    // nothing compiled earlier. It is the reference for the memo below, where the same change
    // comes after several passes.
    row.Change(fresh, AddFilledRule(fresh, row.Type));
    const std::vector<TDrawCall> expected = DrawnByAPass(fresh);

    for (const bool afterPreparing : {false, true}) {
        SCOPED_TRACE(afterPreparing ? "after a pass that prepared" : "after one that did not");
        TFakeEdit memo;
        memo.SetText(kChangedText);
        TColorRule& rule = AddFilledRule(memo, row.Type);
        // The first pass prepares and the second does not, which leaves NeedPrepare on. The
        // optional third prepares again and leaves it off. So the two rounds start the change from
        // the two states of the cycle.
        const std::vector<TDrawCall> before = DrawnByAPass(memo);
        DrawnByAPass(memo);
        if (afterPreparing) DrawnByAPass(memo);
        ASSERT_EQ(TDrawRulesProbe::NeedPrepare(memo.ColorRules()), !afterPreparing);
        // Nothing below touches the rule reference again; the checks go through the memo, whose
        // rules the change may have replaced.
        row.Change(memo, rule);
        int passes = 0;
        bool prepares = false;
        std::vector<TDrawCall> after;
        // The flag is read before the pass, since the pass itself changes it. The loop ends with
        // the pass that prepared: the first if the flag was on, the second if it was off. The
        // limit of three keeps a flag that stays off from looping forever.
        while (!prepares && passes < 3) {
            prepares = TDrawRulesProbe::NeedPrepare(memo.ColorRules());
            after = DrawnByAPass(memo);
            ++passes;
        }
        EXPECT_EQ(passes, afterPreparing ? 2 : 1);
        EXPECT_EQ(after, expected);
        // Rows marked as not redrawing still had to match the reference above; they are spared
        // just the demand that the drawing differ from the first pass.
        if (row.Redraws) {
            EXPECT_NE(after, before);
        }
    }
}

// Rows change a rule through each kind of list edit, through the setters and by assigning. The
// names are the test suffixes; the given type decides which of the lists filled by AddFilledRule
// is in force when the change is made.
INSTANTIATE_TEST_SUITE_P(Table, ChangingARule,
                         ::testing::Values(
                             TRuleChange{"KeywordAdded", dtKeyShow,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.Keywords().Add(L"bold;lime");
                                         }},
                             TRuleChange{"KeywordInserted", dtKeyShow,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.Keywords().Insert(0, L"x;lime");
                                         }},
                             TRuleChange{"KeywordReplaced", dtKeyShow,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             // Index 1 is the line "if", so this takes one key
                                             // away and brings in another at once.
                                             Rule.Keywords().Put(1, L"z;lime");
                                         }},
                             TRuleChange{
                                 "KeywordDeleted", dtKeyShow,
                                 [](TFakeEdit&, TColorRule& Rule) { Rule.Keywords().Delete(0); }},
                             TRuleChange{
                                 "KeywordsCleared", dtKeyShow,
                                 [](TFakeEdit&, TColorRule& Rule) { Rule.Keywords().Clear(); }},
                             TRuleChange{"KeywordsSetAsText", dtKeyShow,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.Keywords().SetText(L"it\r\nbold;navy");
                                         }},
                             TRuleChange{"KeywordsAssigned", dtKeyShow,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             const TStringList lines = Lines({L"tail;navy"});
                                             // The source list is gone when the lambda returns,
                                             // before any pass runs, so the rule's list must not
                                             // depend on it afterwards.
                                             Rule.Keywords().Assign(&lines);
                                         }},
                             TRuleChange{"KeywordsAppended", dtKeyShow,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.Keywords().AddStrings(Lines({L"y;navy"}));
                                         }},
                             TRuleChange{"KeywordsSet", dtKeyShow,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             // Unlike the edits above, the setter compiles at
                                             // once. The row is still judged by the pass that
                                             // prepares, like the others.
                                             Rule.SetKeywords(Lines({L"note;navy"}));
                                         }},
                             TRuleChange{
                                 "KeyCase", dtKeyShow,
                                 [](TFakeEdit&, TColorRule& Rule) { Rule.SetKeyCase(true); }},
                             TRuleChange{
                                 "DefKeyColorOfKeywords", dtKeyShow,
                                 [](TFakeEdit&, TColorRule& Rule) { Rule.SetDefKeyColor(clTeal); }},
                             TRuleChange{
                                 "PartWord", dtKeyShow,
                                 [](TFakeEdit&, TColorRule& Rule) { Rule.SetPartWord(true); }},
                             TRuleChange{"KeywordsToPairs", dtKeyShow,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             // No line is changed: the begin/end lines were there
                                             // from the start and come into force with the type.
                                             Rule.SetKeyDrawingType(dtBeginEnd);
                                         }},
                             TRuleChange{"PairAdded", dtBeginEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.KeyBegEndLst().Add(L"<b>;</b>;lime");
                                         }},
                             TRuleChange{"PairReplaced", dtBeginEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.KeyBegEndLst().Put(0, L"if;x;lime");
                                         }},
                             TRuleChange{"PairDeleted", dtBeginEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.KeyBegEndLst().Delete(0);
                                         }},
                             TRuleChange{
                                 "PairsCleared", dtBeginEnd,
                                 [](TFakeEdit&, TColorRule& Rule) { Rule.KeyBegEndLst().Clear(); }},
                             TRuleChange{"PairsSet", dtBeginEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.SetKeyBegEndLst(Lines({L"<b>;</b>"}));
                                         }},
                             TRuleChange{
                                 "DefKeyColorOfPairs", dtBeginEnd,
                                 [](TFakeEdit&, TColorRule& Rule) { Rule.SetDefKeyColor(clTeal); }},
                             TRuleChange{"LineEndsSetInAPairRule", dtBeginEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             // The setter compiles "<b>" into the pair table that
                                             // the begin/end keys also use and so displaces them.
                                             // The preparing pass compiles the begin/end list
                                             // again, which is why the drawing ends up as it was.
                                             Rule.SetKeyLineEndLst(Lines({L"<b>"}));
                                         },
                                         false},
                             TRuleChange{"OwnLineEndsSetInAPairRule", dtBeginEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             // Hands the setter the very list it fills. Besides
                                             // keeping the lines, the rule must get its begin/end
                                             // keys back into the shared table at the next
                                             // preparation.
                                             Rule.SetKeyLineEndLst(Rule.KeyLineEndLst());
                                         },
                                         false},
                             TRuleChange{"PairsToLineEnds", dtBeginEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.SetKeyDrawingType(dtBeginLineEnd);
                                         }},
                             TRuleChange{"LineEndAdded", dtBeginLineEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.KeyLineEndLst().Add(L"elif;lime");
                                         }},
                             TRuleChange{"LineEndReplaced", dtBeginLineEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.KeyLineEndLst().Put(0, L"y;lime");
                                         }},
                             TRuleChange{"LineEndsCleared", dtBeginLineEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.KeyLineEndLst().Clear();
                                         }},
                             TRuleChange{"LineEndsSet", dtBeginLineEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.SetKeyLineEndLst(Lines({L"x;navy"}));
                                         }},
                             TRuleChange{
                                 "DefKeyColorOfLineEnds", dtBeginLineEnd,
                                 [](TFakeEdit&, TColorRule& Rule) { Rule.SetDefKeyColor(clTeal); }},
                             TRuleChange{"PairsSetInALineEndRule", dtBeginLineEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             // The mirror case: begin/end keys take over the table
                                             // of a line-end rule until the line-end list is
                                             // compiled again.
                                             Rule.SetKeyBegEndLst(Lines({L"<b>;</b>"}));
                                         },
                                         false},
                             TRuleChange{"OwnPairsSetInALineEndRule", dtBeginLineEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.SetKeyBegEndLst(Rule.KeyBegEndLst());
                                         },
                                         false},
                             TRuleChange{"LineEndsToKeywords", dtBeginLineEnd,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             Rule.SetKeyDrawingType(dtKeyShow);
                                         }},
                             TRuleChange{"RuleAssigned", dtKeyShow,
                                         [](TFakeEdit&, TColorRule& Rule) {
                                             // The source rule lives in a collection of its own
                                             // that ends with the lambda, so the assigned rule has
                                             // to draw without it. The class argument tells the
                                             // collection which item type Add creates, which makes
                                             // the cast on the next line valid.
                                             TCollection rules(ItemClassOf<TColorRule>);
                                             auto& source = static_cast<TColorRule&>(*rules.Add());
                                             source.SetKeyDrawingType(dtBeginEnd);
                                             source.KeyBegEndLst().Add(L"<b>;</b>;lime");
                                             Rule.Assign(&source);
                                         }},
                             TRuleChange{"RulesAssigned", dtKeyShow,
                                         [](TFakeEdit& Memo, TColorRule&) {
                                             // A set of rules without a memo behind it. It is
                                             // destroyed when the lambda returns, so the memo must
                                             // be able to draw later without this object.
                                             TDrawRules rules(nullptr, ItemClassOf<TColorRule>);
                                             TColorRule* source = rules.Add();
                                             source->SetKeyDrawingType(dtKeyShow);
                                             source->Keywords().Add(L"it;lime");
                                             Memo.SetColorRules(&rules);
                                         }}),
                         [](const testing::TestParamInfo<TRuleChange>& info) {
                             // GoogleTest appends this to the test name, so the names in the table
                             // must be unique and made of letters, digits or underscores.
                             return info.param.Name;
                         });

// A key of a million characters: its compile asks for blocks of megabytes, which the
// tests refuse, as the memory would refuse one of a few hundred million.
constexpr std::size_t kRefusedSize = std::size_t{1} << 20;
// The same number, 1,048,576, serves as the key's length and as the limit passed to
// StartRefusingAllocations. A wchar_t takes more than one byte here, so a block holding the key
// exceeds the limit while ordinary small blocks do not. The string is built at start-up, before
// any test starts refusing.
const std::wstring kHugeKey(kRefusedSize, L'k');

TEST_F(RuleCompiler, AKeywordCompileThatFailsLeavesNoKeywordsBehind) {
    rule.SetKeyDrawingType(dtKeyShow);
    rule.SetKeywords(Lines({L"a;red", L"b;blue"}));
    // Built before the refusing starts, so the exception comes from SetKeywords and not from the
    // test's own preparation. The usable "c" stands first, so a compile that kept what it had
    // finished would be noticed.
    const TStringList huge = Lines({L"c", kHugeKey.c_str()});
    StartRefusingAllocations(kRefusedSize);
    EXPECT_THROW(rule.SetKeywords(huge), std::bad_alloc);
    // Refusing ends before the checks, so that they and the key list below can allocate normally.
    StopRefusingAllocations();
    EXPECT_TRUE(TColorRuleProbe::KeyTable(rule).empty());
    TKeyDescrList keys(8);
    // The text contains "a" and "b" from the old list and "c" from the new one. A result of 0
    // means that neither the earlier keywords nor a half-finished new set is still searched for.
    EXPECT_EQ(rule.ScanKeys(0, L"a b c", 0, 5, keys), 0);
}

// The memo reports nothing: a rule whose lists cannot be compiled draws no keys, the
// others draw theirs, and the compile is tried again only once the lists change.
TEST(CompileFailure, LeavesTheRuleWithoutKeysUntilItsListsChange) {
    constexpr const wchar_t* kText = L"<b>bold</b> <i>it</i>\r\n";
    auto addRule = [](TFakeEdit& Memo, std::initializer_list<const wchar_t*> Keywords) {
        TColorRule& rule = *Memo.ColorRules().Add();
        rule.SetKeyDrawingType(dtKeyShow);
        rule.SetZOrder(1);
        rule.SetPartWord(true);
        for (const wchar_t* line : Keywords)
            rule.Keywords().Add(line);
    };
    // Each memo gets the same text and the same first rule; just the keywords of the second rule
    // vary. Differences between drawings can therefore be put down to that rule.
    auto withRules = [&](TFakeEdit& Memo, std::initializer_list<const wchar_t*> Second) {
        Memo.SetText(kText);
        addRule(Memo, {L"<b>;blue"});
        addRule(Memo, Second);
    };
    TFakeEdit withoutSecondKeys;
    withRules(withoutSecondKeys, {});
    TFakeEdit withSecondKeys;
    withRules(withSecondKeys, {L"<i>;lime"});
    // Guards the comparisons below: if the second rule's key drew nothing in this text, a failed
    // compile and a successful one could not be told apart.
    ASSERT_NE(DrawnByAPass(withoutSecondKeys), DrawnByAPass(withSecondKeys));

    TFakeEdit memo;
    // The rule also has the good line "<i>;lime". The expected drawing lacks that key too, so one
    // line that cannot be compiled costs the rule all its keys.
    withRules(memo, {L"<i>;lime", kHugeKey.c_str()});
    StartRefusingAllocations(kRefusedSize);
    std::vector<std::vector<TDrawCall>> passes(4);
    for (auto& pass : passes)
        EXPECT_NO_THROW(pass = DrawnByAPass(memo));
    // One refusal in four passes: the first attempt fails, and the passes after it do not try
    // again while the lists stay the same. Stopping here also lets the comparisons below allocate
    // freely.
    EXPECT_EQ(StopRefusingAllocations(), 1) << "compiles tried";
    for (const auto& pass : passes)
        EXPECT_EQ(pass, DrawnByAPass(withoutSecondKeys));

    // Removes the huge line and leaves "<i>;lime", so the lists have changed and can now be
    // compiled.
    memo.ColorRules().Items(1)->Keywords().Delete(1);
    // The result of this pass is ignored. Of two passes in a row one prepares, so the second shows
    // the new keys whichever point of the cycle the loop above ended on.
    DrawnByAPass(memo);
    EXPECT_EQ(DrawnByAPass(memo), DrawnByAPass(withSecondKeys));
}

TEST(RuleAssign, CopiesEightSettingsAndTheListsButNotKeySelColorOrIntChar) {
    TFakeEdit memo;
    TColorRule& source = *memo.ColorRules().Add();
    source.SetKeyDrawingType(dtBeginLineEnd);
    source.SetZOrder(7);
    source.SetKeyMaxHeight(3);
    source.SetKeyCase(true);
    source.SetEnabled(false);
    source.SetPartWord(true);
    source.SetDefKeyColor(clNavy);
    source.SetKeyBrushColor(clTeal);
    source.SetKeySelColor(clLime);
    source.SetIntChar(L"source");
    source.Keywords().Add(L"<b>");
    source.KeyBegEndLst().Add(L"/*;*/");
    source.KeyLineEndLst().Add(L"//");

    TColorRule& target = *memo.ColorRules().Add();
    // The target gets its own values for the two settings that are not copied. They differ from
    // the source's, so a copy would be seen in the checks below.
    target.SetKeySelColor(clAqua);
    target.SetIntChar(L"target");
    target.Assign(&source);

    EXPECT_EQ(target.KeyDrawingType(), dtBeginLineEnd);
    EXPECT_EQ(target.ZOrder(), 7);
    EXPECT_EQ(target.KeyMaxHeight(), 3);
    EXPECT_TRUE(target.KeyCase());
    EXPECT_FALSE(target.Enabled());
    EXPECT_TRUE(target.PartWord());
    EXPECT_EQ(target.DefKeyColor(), clNavy);
    EXPECT_EQ(target.KeyBrushColor(), clTeal);
    EXPECT_EQ(target.KeySelColor(), clAqua);
    EXPECT_EQ(target.IntChar(), L"target");
    EXPECT_EQ(target.Keywords().Text(), source.Keywords().Text());
    EXPECT_EQ(target.KeyBegEndLst().Text(), source.KeyBegEndLst().Text());
    EXPECT_EQ(target.KeyLineEndLst().Text(), source.KeyLineEndLst().Text());
    // Compiled with the copied KeyCase and colour; the begin/end list last.
    EXPECT_EQ(TColorRuleProbe::KeyString(target), L"*<b>*+" + SlotChar(1) + L"*");
    // The keyword "<b>" names no colour, so navy in slot 1 means that the copied default colour
    // was in place before the keywords were compiled. Likewise its lower case shows that KeyCase
    // was.
    EXPECT_EQ(TColorRuleProbe::Colors(target, 1), clNavy);
    EXPECT_EQ(std::wstring(TColorRuleProbe::Pairs(target)[0].BeginKey), L"/*");
    // After Assign the shared pair table holds the begin/end key, although the copied type is
    // dtBeginLineEnd. Prepare compiles the list that the type calls for, which puts "//" into
    // entry 0.
    target.Prepare();
    EXPECT_EQ(std::wstring(TColorRuleProbe::Pairs(target)[0].BeginKey), L"//");
}

// A string list is accepted by the compiler as an argument, so the wrong type is found at run
// time. A null source must raise the same exception, and the ZOrder set beforehand shows that the
// rule was left as it was.
TEST(RuleAssign, AnythingButARuleRaisesAndChangesNothing) {
    TFakeEdit memo;
    TColorRule& rule = *memo.ColorRules().Add();
    rule.SetZOrder(5);
    TStringList notARule;
    EXPECT_THROW(rule.Assign(&notARule), EConvertError);
    EXPECT_THROW(rule.Assign(nullptr), EConvertError);
    EXPECT_EQ(rule.ZOrder(), 5);
}

TEST_F(RuleCompiler, SettingARuleItsOwnListKeepsTheLines) {
    rule.Keywords().Add(L"a;red");
    rule.KeyBegEndLst().Add(L"/*;*/");
    rule.KeyLineEndLst().Add(L"//");
    // The argument is the list the setter is about to fill. A setter that cleared its list before
    // reading the argument would lose the line, and the counts below would be 0.
    rule.SetKeywords(rule.Keywords());
    rule.SetKeyBegEndLst(rule.KeyBegEndLst());
    rule.SetKeyLineEndLst(rule.KeyLineEndLst());
    EXPECT_EQ(rule.Keywords().Count(), 1);
    EXPECT_EQ(rule.KeyBegEndLst().Count(), 1);
    EXPECT_EQ(rule.KeyLineEndLst().Count(), 1);
    // The table is checked too, since the lines could survive while the keywords were compiled
    // from an emptied list.
    EXPECT_EQ(TColorRuleProbe::KeyTable(rule).size(), 1u);
}

}  // namespace
