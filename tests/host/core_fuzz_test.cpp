// A bounded random driver: hostile entries and texts through compiling, scanning and
// resolving, checked against the straightforward scans and a resolution over a full map.
// VELMORA_FUZZ_ITERATIONS sets the number of rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "controls/colmemo/color_rules.h"
#include "controls/colmemo/key_resolver.h"
#include "color_rules_probe.h"
#include "fake_edit.h"
#include "literal_scanner.h"
#include "memo_core_probe.h"

namespace {

int Iterations() {
    // atoi gives 0 for text that is not a number, so an unset, unreadable, zero or negative
    // setting falls back to 3000 rounds.
    const char* value = std::getenv("VELMORA_FUZZ_ITERATIONS");
    const int iterations = value != nullptr ? std::atoi(value) : 0;
    return iterations > 0 ? iterations : 3000;
}

// One seeded engine feeds every draw, so a round repeats only when the same draws run in the same
// order: adding or removing a call to Between shifts all that follow.
class THostileInput {
  public:
    explicit THostileInput(std::uint32_t Seed) : FRandom(Seed) {}

    int Between(int Low, int High) {
        return std::uniform_int_distribution<int>(Low, High)(FRandom);
    }
    // N must be at least 1, because Between needs Low no greater than High.
    bool OneIn(int N) { return Between(1, N) == 1; }

    wchar_t Char() {
        static constexpr std::wstring_view kSyntax = L"*;+#$<>/!-=\"' \t";
        // Each of the first five cases has a weight of one in ten, the letters a to e two in ten
        // and printable ASCII three. The small alphabet makes repeated and partly matching keys
        // likely.
        switch (Between(0, 9)) {
            case 0:
                return kSyntax[Between(0, int(kSyntax.size()) - 1)];
            case 1:
                return static_cast<wchar_t>(Between(0, 31));  // #0 and CR LF among them
            case 2:
                return OneIn(2) ? L'\r' : L'\n';
            case 3:
                return static_cast<wchar_t>(Between(64, 96));  // @, A to Z and what follows
            case 4:
                // The range takes in the surrogate values 0xD800 to 0xDFFF, drawn singly, so
                // unpaired ones occur.
                return static_cast<wchar_t>(Between(0x80, 0xFFFF));
            case 5:
            case 6:
                return static_cast<wchar_t>(Between(L'a', L'e'));
            default:
                return static_cast<wchar_t>(Between(32, 126));
        }
    }
    std::wstring Chars(int Length) {
        std::wstring s;
        for (int i = 0; i < Length; ++i)
            s += Char();
        return s;
    }
    std::wstring Entry() {
        // The key part may be empty, and it may hold a semicolon of its own because Char can draw
        // one, so an entry can split earlier than at the semicolon added below.
        std::wstring entry = Chars(OneIn(8) ? Between(30, 70) : Between(0, 8));
        if (OneIn(2)) entry += L";" + Chars(Between(0, 3));
        if (OneIn(4)) entry += OneIn(2) ? L";blue" : L";#" + Chars(Between(0, 10));
        return entry;
    }
    TStringList Entries() {
        TStringList list;
        const int lines = Between(0, 60);
        for (int i = 0; i < lines; ++i)
            list.Add(Entry());
        return list;
    }
    // Texts likely to hold the entries' keys, and texts that are pure noise.
    std::wstring Text(const TStringList& Entries) {
        switch (Between(0, 5)) {
            case 0:
                return Chars(Between(0, 400));
            case 1: {
                std::wstring soup;
                const int length = Between(0, 400);
                // CR fills two of the seven places in the literal, so lone CRs, CR LF pairs and
                // comment marks cut by a line break all turn up often.
                for (int i = 0; i < length; ++i)
                    soup += L"\r\n\r a/*"[Between(0, 6)];
                return soup;
            }
            case 2:
                // One character repeated tens of thousands of times gives partial matches at each
                // position. Seven times in eight this case falls through to the mosaic instead.
                if (OneIn(8)) return std::wstring(Between(20000, 60000), L"ab<"[Between(0, 2)]);
                [[fallthrough]];
            default: {
                std::wstring mosaic;
                const int pieces = Between(0, 40);
                for (int i = 0; i < pieces; ++i) {
                    if (Entries.Count() > 0 && OneIn(2)) {
                        std::wstring piece = Entries.Get(Between(0, Entries.Count() - 1));
                        // Without a semicolon find returns npos, and substr then keeps the whole
                        // entry; an entry that starts with one yields an empty piece.
                        piece = piece.substr(0, piece.find(L';'));
                        if (OneIn(2)) {
                            for (wchar_t& c : piece) {
                                // Lowering ASCII capitals puts keys into the text in a case other
                                // than the entry's, so matching with and without regard to case
                                // can differ.
                                if (c >= L'A' && c <= L'Z') c += 32;
                            }
                        }
                        mosaic += piece;
                    } else {
                        mosaic += Chars(Between(0, 4));
                    }
                }
                return mosaic;
            }
        }
    }

  private:
    std::mt19937 FRandom;
};

bool SameKey(const TKeyDescr& A, const TKeyDescr& B) {
    return A.KeyBeg == B.KeyBeg && A.KeyEnd == B.KeyEnd && A.KeyColor == B.KeyColor &&
           A.KeyZOrder == B.KeyZOrder && A.KeyEvent == B.KeyEvent;
}

// The runs as a full map over every key would give them, the keys first cut to the window.
std::vector<TKeyDescr> ResolveOverFullMap(const TKeyDescrList& List, int WindowBeg, int WindowEnd) {
    // Paints the keys in list order into one cell per character, then reads the cells back as
    // runs. Time and memory grow with the range covered, which is acceptable for a reference that
    // has to be easy to follow.
    std::vector<TKeyDescr> keys;
    for (int i = 0; i < List.Count(); ++i) {
        TKeyDescr key = List[i];
        // A key with a negative start is dropped whole, not cut: -2 to 5 leaves nothing, even in a
        // window that starts at 0.
        if (key.KeyBeg < 0 || key.KeyBeg == KeyEmpty || key.KeyEnd == KeyEmpty ||
            key.KeyEnd < key.KeyBeg) {
            continue;
        }
        key.KeyBeg = std::max(key.KeyBeg, WindowBeg);
        key.KeyEnd = std::min(key.KeyEnd, WindowEnd);
        // Cutting turns a key outside the window inside out: 3 to 5 in the window 10 to 20 becomes
        // 10 to 5 and is dropped. An empty window drops every key the same way.
        if (key.KeyBeg <= key.KeyEnd) keys.push_back(key);
    }
    std::vector<TKeyDescr> runs;
    if (keys.empty()) return runs;
    int rangeBeg = keys[0].KeyBeg;
    int rangeEnd = keys[0].KeyEnd;
    for (const TKeyDescr& key : keys) {
        rangeBeg = std::min(rangeBeg, key.KeyBeg);
        rangeEnd = std::max(rangeEnd, key.KeyEnd);
    }
    const int span = rangeEnd - rangeBeg + 1;
    // The extra cell at the end is never painted. It gives the loop below something to compare the
    // last run with: keys covering 5 to 7 have a span of 3 and get four cells.
    std::vector<TCharColor> map(span + 1);
    for (const TKeyDescr& key : keys) {
        for (int c = key.KeyBeg; c <= key.KeyEnd; ++c) {
            TCharColor& entry = map[c - rangeBeg];
            // On equal priority the later key wins. Red on 2 to 6 followed by blue on 4 to 5, both
            // of priority 1, reads back as red 2 to 3, blue 4 to 5, then red again from 6.
            if (entry.CharZOrder <= key.KeyZOrder) {
                entry = TCharColor{key.KeyColor, key.KeyZOrder, key.KeyEvent, 1};
            }
        }
    }
    int start = 0;
    for (int j = 0; j <= span; ++j) {
        const TCharColor& run = map[start];
        const TCharColor& here = map[j];
        // CharUsed is left out of the comparison: a run breaks on colour, priority or event alone,
        // and the last cell before the break decides whether it is reported. At j = 0 the cell
        // meets itself and the loop goes on, so map[j - 1] is not reached there.
        if (here.CharColor == run.CharColor && here.CharZOrder == run.CharZOrder &&
            here.CharEvent == run.CharEvent) {
            continue;
        }
        if (map[j - 1].CharUsed == 1) {
            runs.push_back(TKeyDescr{start + rangeBeg, j - 1 + rangeBeg, run.CharColor,
                                     run.CharZOrder, run.CharEvent});
        }
        start = j;
    }
    return runs;
}

// Keys of a few looks, black ones of priority 0 among them, that overlap, touch and nest,
// resolved with one scratch kept from round to round over ranges of changing size.
TEST(CoreFuzz, KeysOfAFewLooksResolveAsOverAFullMap) {
    std::mt19937 random(20240612);
    auto between = [&](int Low, int High) {
        // The engine's raw output is fixed by the C++ standard and reduced by remainder, so these
        // draws do not depend on the library's distributions.
        return Low + static_cast<int>(random() % static_cast<unsigned>(High - Low + 1));
    };
    // Several looks differ from another in a single field, so whether touching keys merge into one
    // run often hangs on the colour, the priority or the event alone.
    const std::vector<TKeyDescr> looks = {{0, 0, clBlack, 0, 0}, {0, 0, clBlack, 0, 1},
                                          {0, 0, clRed, 0, 0},   {0, 0, clRed, 1, 0},
                                          {0, 0, clRed, 1, 1},   {0, 0, clBlue, 1, 0},
                                          {0, 0, clBlue, 2, 0},  {0, 0, clWhite, 255, 0}};
    TResolveScratch scratch;
    long long runsChecked = 0;
    for (int round = 0; round < Iterations(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every fifth round may be far larger than the next, so anything a big range left in the
        // scratch would show up in a small one.
        const int size = between(1, round % 5 == 0 ? 3000 : 130);
        TKeyDescrList list(10);
        for (int i = 0, keys = between(0, 40); i < keys; ++i) {
            TKeyDescr key = looks[between(0, static_cast<int>(looks.size()) - 1)];
            key.KeyBeg = between(-3, size);
            // An offset of -1 makes a key that ends before it begins, which must yield no run.
            key.KeyEnd = key.KeyBeg + between(-1, between(0, 1) ? 3 : size / 3 + 1);
            // This comes after KeyEnd has been worked out, so the end stays an ordinary number and
            // the start alone marks the key as empty.
            if (between(0, 9) == 0) key.KeyBeg = KeyEmpty;
            int slot = i;
            list.TakeSlot(slot) = key;
        }
        const int windowBeg = between(0, size / 2);
        // The end may be one below the start, an empty window for which no runs are expected.
        const int windowEnd = between(windowBeg - 1, size);
        // The reference has to run first, because ResolveKeys replaces the keys in the list with
        // the runs.
        const std::vector<TKeyDescr> expected = ResolveOverFullMap(list, windowBeg, windowEnd);
        ResolveKeys(list, windowBeg, windowEnd, scratch);
        std::size_t runs = 0;
        for (int i = 0; i < list.Count() && list[i].KeyBeg != KeyEmpty; ++i, ++runs) {
            ASSERT_LT(runs, expected.size());
            ASSERT_TRUE(SameKey(list[i], expected[runs])) << "run " << runs;
        }
        // The loop finds wrong and surplus runs; this finds missing ones.
        ASSERT_EQ(runs, expected.size());
        runsChecked += static_cast<long long>(runs);
    }
    // Keeps the test from passing on next to nothing: there must be more than one run per round on
    // average.
    EXPECT_GT(runsChecked, Iterations());
}

// Each round sets up one rule, scans one text under four drawing types in turn, gathering the keys
// in one list, and at last resolves that list. Each stage is checked before the next builds on it.
TEST(CoreFuzz, HostileEntriesAndTextsKeepEveryInvariant) {
    THostileInput input(20240611);
    TResolveScratch scratch;
    literal::TKeywordScanner sweeps;
    std::vector<TKeyDescr> reported;  // what the OnDraw handler returned in this round
    const int iterations = Iterations();
    long long keysChecked = 0;

    for (int round = 0; round < iterations; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TFakeEdit memo;
        TColorRule& rule = *memo.ColorRules().Add();
        rule.SetPartWord(input.OneIn(2));
        rule.SetKeyCase(input.OneIn(2));
        rule.SetZOrder(static_cast<std::uint8_t>(input.Between(0, 255)));
        rule.SetDefKeyColor(input.Between(0, 0xFFFFFF));
        memo.SetColorLimMax(input.Between(-1, 6));

        const TStringList keywords = input.Entries();
        const TStringList pairs = input.Entries();
        const TStringList lineEnds = input.Entries();
        rule.SetKeywords(keywords);
        ASSERT_LE(TColorRuleProbe::KeyTable(rule).size(), std::size_t(keywords.Count()));
        for (const TCompiledKeyword& keyword : TColorRuleProbe::KeyTable(rule)) {
            // A compiled key holds at least one character above the space, so an entry whose key
            // is blanks and control characters must not reach the table.
            ASSERT_TRUE(std::any_of(keyword.Key.begin(), keyword.Key.end(),
                                    [](wchar_t c) { return c > L' '; }));
            // Its colour has a slot, unless all 41 hold others.
            if (TColorRuleProbe::Colors(rule, TColorRuleProbe::ColourSlot(rule, keyword.Color)) !=
                keyword.Color) {
                // The set drops duplicates, so its size equals the slot count only if each slot
                // holds a colour of its own; a repeated colour would mean there was still room.
                std::set<TColor> slots;
                for (int slot = 1; slot <= ColorSlotCount; ++slot)
                    slots.insert(TColorRuleProbe::Colors(rule, slot));
                ASSERT_EQ(slots.size(), std::size_t{ColorSlotCount});
            }
        }

        const std::wstring text =
            input.Text(keywords.Count() > 0 && input.OneIn(2) ? keywords : pairs);
        const int length = static_cast<int>(text.size());
        const int spanStart = input.OneIn(4) ? 0 : input.Between(0, 1000000);
        // The end is inclusive, so an empty text gives spanStart - 1 and the window at the end of
        // the round is empty too.
        const int spanEnd = spanStart + length - 1;

        memo.OnDraw = [&](TObject*, const wchar_t* FromPos, std::span<TKeyDescr> A,
                          int& ItemsCount) {
            // A failed ASSERT here leaves just the handler; the test records the failure and goes
            // on after the scan.
            ASSERT_EQ(FromPos, text.c_str());
            reported.clear();
            for (TKeyDescr& item : A) {
                const int beg = input.OneIn(10) ? input.Between(INT_MIN, INT_MAX)
                                                : input.Between(-length - 5, 2 * length + 5);
                // The sum is made in 64 bits because beg may be INT_MAX, where adding up to 10
                // would overflow an int; the clamp brings it back into range.
                const auto end = std::clamp<std::int64_t>(std::int64_t{beg} + input.Between(-2, 10),
                                                          INT_MIN, INT_MAX);
                item = TKeyDescr{beg, static_cast<int>(end), input.Between(0, 0xFFFFFF),
                                 static_cast<std::uint8_t>(input.Between(0, 255)),
                                 static_cast<std::uint8_t>(input.Between(0, 255))};
            }
            ItemsCount = input.Between(-2, static_cast<int>(A.size()) + 3);
            // The count given back may be negative or up to three beyond the span. The scan is
            // expected to take as many items as this clamp gives.
            const int copied = std::clamp(ItemsCount, 0, static_cast<int>(A.size()));
            reported.assign(A.begin(), A.begin() + copied);
        };

        TKeyDescrList list(100);
        // Up to three entries already stand in the list, so a scan must append from its first
        // index and not assume 0. The index then carries over from one type to the next.
        int index = input.Between(0, 3);
        for (int i = 0; i < index; ++i)
            list.TakeSlot(i) = TKeyDescr{i, i, 0, 0, 0};
        for (const TKeyDrawingType type : {dtKeyShow, dtEventDraw, dtBeginEnd, dtBeginLineEnd}) {
            rule.SetKeyDrawingType(type);
            if (type == dtBeginEnd) rule.SetKeyBegEndLst(pairs);
            if (type == dtBeginLineEnd) rule.SetKeyLineEndLst(lineEnds);
            if (type == dtBeginEnd || type == dtBeginLineEnd) {
                for (int j = 0; j < TColorRuleProbe::PairCount(rule); ++j) {
                    // Entry offers keys of 30 to 70 characters now and then; whatever it offers,
                    // neither stored key of a pair may exceed six.
                    ASSERT_LE(std::wstring_view(TColorRuleProbe::Pairs(rule)[j].BeginKey).size(),
                              6u);
                    ASSERT_LE(std::wstring_view(TColorRuleProbe::Pairs(rule)[j].EndKey).size(), 6u);
                }
            }
            reported.clear();
            const int first = index;
            // The copy is taken before the scan, so both scanners start from the same size and
            // contents.
            TKeyDescrList reference(list.Count());
            for (int i = 0; i < list.Count(); ++i)
                reference.TakeSlot(i) = list[i];
            index = rule.ScanKeys(first, text.c_str(), spanStart, length, list);
            ASSERT_GE(index, std::min(first, list.Count()));

            // -1 means there is no reference scan. Pairs are compared for texts of up to 1000
            // characters, and keys from the handler are checked against reported instead.
            int expected = -1;
            if (type == dtKeyShow) {
                expected = sweeps.ScanKeys(rule, first, text.c_str(), spanStart, length, reference);
            } else if (length <= 1000) {
                if (type != dtEventDraw) {
                    expected = literal::ScanPairs(rule, first, text.c_str(), spanStart, length,
                                                  reference, type == dtBeginLineEnd);
                }
            }
            if (expected >= 0) {
                ASSERT_EQ(index, expected) << "type " << type;
                for (int i = first; i < index; ++i)
                    ASSERT_TRUE(SameKey(list[i], reference[i]));
                // The slot after the last key must be marked empty in both lists or in neither.
                if (index < list.Count()) {
                    ASSERT_EQ(list[index].KeyBeg == KeyEmpty, reference[index].KeyBeg == KeyEmpty);
                }
            }
            if (type == dtEventDraw) {
                ASSERT_EQ(index - first, static_cast<int>(reported.size()));
                for (int i = first; i < index; ++i) {
                    const TKeyDescr& item = reported[i - first];
                    // The handler's offsets count from the start of the text. With a spanStart of
                    // 1000, an item at -5 is stored at 995, and one at INT_MAX stays at INT_MAX.
                    const std::int64_t beg = std::int64_t{item.KeyBeg} + spanStart;
                    ASSERT_EQ(list[i].KeyBeg, std::clamp<std::int64_t>(beg, INT_MIN, INT_MAX));
                    ASSERT_EQ(list[i].KeyEvent, 0);
                    ASSERT_EQ(list[i].KeyZOrder,
                              item.KeyZOrder != 0 ? item.KeyZOrder : rule.ZOrder());
                }
                // Handler keys may lie anywhere, so the bounds below do not apply to them, and
                // they are not counted in keysChecked.
                continue;
            }
            for (int i = first; i < index; ++i) {
                const TKeyDescr& key = list[i];
                ASSERT_GE(key.KeyBeg, spanStart);
                ASSERT_LE(key.KeyEnd, spanEnd);
                // A key that runs to the line end may be empty, its end one below its start, when
                // nothing lies between.
                ASSERT_GE(key.KeyEnd, key.KeyBeg - (type == dtBeginLineEnd ? 1 : 0));
                ASSERT_GE(key.KeyBeg, TColorMemoCoreProbe::KeyRangeBeg(memo));
                ASSERT_LE(key.KeyEnd, TColorMemoCoreProbe::KeyRangeEnd(memo));
            }
            keysChecked += index - first;
        }

        // One wide key of priority 254 covers nearly everything it overlaps, or lies wholly past
        // the span and must vanish.
        if (input.OneIn(2)) {
            const int selStart = input.Between(0, 2000000);
            list.TakeSlot(index) =
                TKeyDescr{selStart, selStart + input.Between(0, 100000), clRed, 254, 0};
        }
        const std::vector<TKeyDescr> expectedRuns = ResolveOverFullMap(list, spanStart, spanEnd);
        ResolveKeys(list, spanStart, spanEnd, scratch);
        std::size_t runs = 0;
        for (int i = 0; i < list.Count() && list[i].KeyBeg != KeyEmpty; ++i, ++runs) {
            const TKeyDescr& run = list[i];
            ASSERT_LE(run.KeyBeg, run.KeyEnd);
            ASSERT_GE(run.KeyBeg, spanStart);
            ASSERT_LE(run.KeyEnd, spanEnd);
            // Runs come out in ascending order and never share a character.
            if (i > 0) {
                ASSERT_LT(list[i - 1].KeyEnd, run.KeyBeg);
            }
            ASSERT_LT(runs, expectedRuns.size());
            ASSERT_TRUE(SameKey(run, expectedRuns[runs]));
        }
        ASSERT_EQ(runs, expectedRuns.size());
    }
    EXPECT_GT(keysChecked, iterations);
}

}  // namespace

namespace {

// Whole passes on the in-memory control, with every source of keys at once and hostile
// handlers: whatever comes, the pass asks nothing out of range and draws only the
// document's own characters, where the control places them, on lines it draws in place.
class TPassInput {
  public:
    explicit TPassInput(std::uint32_t Seed) : FInput(Seed) {}

    int Between(int Low, int High) { return FInput.Between(Low, High); }
    bool OneIn(int N) { return FInput.OneIn(N); }

    std::wstring Line() {
        static constexpr std::wstring_view kPieces[] = {L"<b>",  L"<B>",  L"if",  L"key", L"/*",
                                                        L"*/",   L"<!--", L"-->", L"//",  L"\t",
                                                        L"\x1e", L"\x1f", L" ",   L"x",   L"a"};
        // A single character repeated 100000 times makes a line far longer than the mosaic of at
        // most 12 pieces below.
        if (OneIn(60)) return std::wstring(100000, L"a<b>\t\x1e"[Between(0, 5)]);
        std::wstring line;
        const int pieces = Between(0, 12);
        for (int i = 0; i < pieces; ++i) {
            if (OneIn(4)) {
                line += FInput.Char();
            } else {
                // The pieces match keys that AddRandomRule sets, so rules find hits often; a piece
                // new to one place is of little use without the other.
                line += kPieces[Between(0, std::size(kPieces) - 1)];
            }
        }
        return line;
    }
    std::wstring Text() {
        std::wstring text;
        const int lines = Between(0, 40);
        for (int i = 0; i < lines; ++i) {
            if (i > 0) text += L"\r\n";
            text += Line();
        }
        if (OneIn(4)) text += L"\r\n";
        return text;
    }
    int KeyMaxHeight() {
        // Both ends of the int range are here because arithmetic on the height, such as a negation
        // or a product with it, could overflow at them.
        static constexpr int kHostile[] = {INT_MIN, INT_MIN + 1, -1000,  -1,
                                           0,       INT_MAX - 1, INT_MAX};
        return OneIn(2) ? kHostile[Between(0, std::size(kHostile) - 1)] : Between(1, 6);
    }
    std::uint8_t ZOrder() {
        return static_cast<std::uint8_t>(OneIn(4) ? Between(250, 255) : Between(0, 5));
    }
    // Offsets as a handler may give them: mostly near the span, some anywhere.
    int Offset(int Length) {
        return OneIn(10) ? Between(INT_MIN, INT_MAX) : Between(-Length - 40, 2 * Length + 200);
    }

  private:
    THostileInput FInput;
};

TStringList List(std::initializer_list<const wchar_t*> Lines) {
    TStringList list;
    for (const wchar_t* line : Lines)
        list.Add(line);
    return list;
}

void AddRandomRule(TFakeEdit& Memo, TPassInput& Input) {
    TColorRule& rule = *Memo.ColorRules().Add();
    rule.SetZOrder(Input.ZOrder());
    rule.SetEnabled(!Input.OneIn(6));
    rule.SetPartWord(Input.OneIn(2));
    rule.SetKeyCase(Input.OneIn(2));
    // The entries take two forms: key and colour for words and line ends, begin, end and colour
    // for pairs. Some keys recur across the types, such as <b> and if, so keys of different rules
    // overlap.
    switch (Input.Between(0, 3)) {
        case 0:
            rule.SetKeyDrawingType(dtKeyShow);
            rule.SetKeywords(List({L"<B>;red", L"if;blue", L"key;#00FF00", L"\t;aqua"}));
            break;
        case 1:
            rule.SetKeyDrawingType(dtEventDraw);
            break;
        case 2:
            rule.SetKeyDrawingType(dtBeginEnd);
            rule.SetKeyBegEndLst(List({L"/*;*/;green", L"<!--;-->;olive", L"<b>;if;navy"}));
            break;
        default:
            rule.SetKeyDrawingType(dtBeginLineEnd);
            rule.SetKeyLineEndLst(List({L"//;gray", L"\x1e;purple"}));
            break;
    }
}

TEST(CoreFuzz, WholePassesDrawOnlyTheDocumentWhereTheControlShowsIt) {
    TPassInput input(20240917);
    // The floor of 1 keeps the test from running no rounds when the setting is 1 or 2.
    const int rounds = std::max(Iterations() / 3, 1);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TFakeEdit memo;
        const std::wstring text = input.Text();
        memo.SetText(text);
        int lines = 1;
        // Lines are counted from the text itself, since Char may put a CR or LF inside a line and
        // so make further breaks. A text of a, CR LF, b, CR LF counts as three.
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            lines += text[i] == L'\r' && text[i + 1] == L'\n' ? 1 : 0;

        const int rules = input.Between(0, 4);
        for (int i = 0; i < rules; ++i)
            AddRandomRule(memo, input);
        if (rules > 0) memo.ColorRules().Items(0)->SetKeyMaxHeight(input.KeyMaxHeight());
        memo.SetColorLimMax(input.Between(-1, 8));
        memo.HotSpot().SetActive(input.OneIn(2));
        if (input.OneIn(4)) memo.HotSpot().SetEndChar(memo.HotSpot().BeginChar());
        memo.SetWantTabs(input.OneIn(2));
        memo.SetRedrawAlways(input.OneIn(4));
        const int selStart = input.Between(0, static_cast<int>(text.size()));
        // The length is drawn from what is left after selStart, so the selection stays within the
        // text.
        memo.SetSel(selStart, input.OneIn(2) ? 0 : input.Between(0, int(text.size()) - selStart));
        memo.SetFirstVisibleLine(input.Between(0, lines - 1));
        memo.SetClientHeight(input.OneIn(8) ? input.Between(0, 20) : input.Between(20, 700));
        memo.Canvas.Height = input.OneIn(8) ? input.Between(0, 64) : TFakeEdit::LineHeight;
        for (int line = 0; line < lines; ++line) {
            if (input.OneIn(5)) memo.SetLineInPlace(line, false);
        }

        // The handlers: keys with hostile offsets, and now and then a pass asked for or
        // the text changed from inside the pass.
        const bool nested = input.OneIn(10);
        const std::wstring changed = nested && input.OneIn(2) ? input.Text() : std::wstring();
        auto meddle = [&] {
            if (!nested) return;
            // An empty string stands for asking for another pass, so a drawn text that happens to
            // be empty does that as well.
            if (changed.empty()) {
                // Nothing here limits the depth: this runs inside a pass, and it is the control
                // that must keep passes from nesting without end.
                memo.DrawKeys(input.OneIn(2));
            } else {
                memo.SetTextAndChange(memo.Text() == changed ? text : changed);
            }
        };
        memo.OnDraw = [&](TObject*, const wchar_t* FromPos, std::span<TKeyDescr> A,
                          int& ItemsCount) {
            // Measured before meddle, which may replace the text FromPos points into; FromPos is
            // not read after that. The length stops at the first #0 in the text.
            const int length = static_cast<int>(std::wstring_view(FromPos).size());
            meddle();
            for (TKeyDescr& item : A) {
                const int beg = input.Offset(length);
                const auto end = std::clamp<std::int64_t>(std::int64_t{beg} + input.Between(-2, 30),
                                                          INT_MIN, INT_MAX);
                item = TKeyDescr{beg, static_cast<int>(end), input.Between(0, 0xFFFFFF),
                                 input.ZOrder(), static_cast<std::uint8_t>(input.Between(0, 1))};
            }
            ItemsCount = input.Between(-2, static_cast<int>(A.size()) + 3);
        };
        if (input.OneIn(2)) {
            memo.OnDrawKey = [&](TCanvas*, const std::wstring& Key, TRect Rect, TColor) {
                // Checked before meddle, while the document is still the one the key was drawn
                // from.
                memo.CheckDrawn(Rect.Left, Rect.Top, Key);
                meddle();
            };
        }

        memo.DrawKeys(input.OneIn(3));
        if (input.OneIn(3)) memo.DrawKeys(input.OneIn(2));
        // Comparing with an empty list, rather than asking whether it is empty, makes a failure
        // print the entries.
        ASSERT_EQ(memo.Misuses, std::vector<std::string>{});
        ASSERT_EQ(memo.Misdrawn, std::vector<std::string>{});
    }
}

}  // namespace
