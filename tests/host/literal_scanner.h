// Straightforward scans to hold the key scanner against: one sweep over the span for
// every keyword in list order, and every pair entry searched afresh at every step.
// They read the rule's compiled tables and write keys as the scanner does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/colmemo/color_rules.h"
#include "controls/colmemo/key_list.h"
#include "controls/colmemo/memo_core.h"
#include "color_rules_probe.h"

namespace literal {

// The lower bound is 64, so '@' counts as a letter too, while digits, the underscore and accented
// letters do not. A whole-word "int" is therefore refused in "@int" but accepted in "1int".
inline bool IsLetter(wchar_t c) {
    return (c >= 64 && c <= 90) || (c >= 97 && c <= 122);
}

// TakeSlot can change Index to that of the record it hands out, so the step to the next free slot
// has to come after it. A rule without a memo has no key range to widen.
inline void PutKey(const TColorRule& Rule, TKeyDescrList& List, int& Index, const TKeyDescr& Key) {
    TKeyDescr& slot = List.TakeSlot(Index);
    slot = Key;
    if (TColorRuleProbe::Memo(Rule) != nullptr) TColorRuleProbe::Memo(Rule)->WidenKeyRange(slot);
    ++Index;
}

// dtKeyShow: every occurrence of the first keyword from the start of the span to its end,
// then of the second, and so on. Span[SpanLength] must be #0.
class TKeywordScanner {
  public:
    // Returns the index after the last key written. Keys come out grouped by keyword, so their
    // positions do not rise through the list.
    int ScanKeys(const TColorRule& Rule, int Index, const wchar_t* Span, int SpanStart,
                 int SpanLength, TKeyDescrList& List) {
        const std::wstring keyString = TColorRuleProbe::KeyString(Rule);
        std::wstring_view compiled = keyString;
        while (!compiled.empty() && compiled.front() <= L' ')
            compiled.remove_prefix(1);
        while (!compiled.empty() && compiled.back() <= L' ')
            compiled.remove_suffix(1);
        // Fewer than three characters left after trimming blanks and control characters give no
        // keys at all.
        if (compiled.size() < 3) return Index;

        const wchar_t* text = Span;
        if (!Rule.KeyCase()) {
            // The copy takes in the closing #0, because the test for a following letter reads that
            // position when a keyword ends the span. Only a to z are folded, and the table's
            // keywords are compared as they stand.
            FUpperText.assign(Span, Span + SpanLength + 1);
            for (wchar_t& c : FUpperText) {
                if (c >= L'a' && c <= L'z') c -= 32;
            }
            text = FUpperText.data();
        }
        const std::wstring_view searched(text, SpanLength);
        for (const TCompiledKeyword& keyword : TColorRuleProbe::KeyTable(Rule)) {
            const std::size_t length = keyword.Key.size();
            std::size_t found = searched.find(keyword.Key);
            while (found != std::wstring_view::npos) {
                // Nothing before the span is looked at, so a keyword at its very start passes as
                // the beginning of a word.
                const bool before = found > 0 && IsLetter(text[found - 1]);
                const bool after = IsLetter(text[found + length]);  // the #0 ends the span
                if (Rule.PartWord() || (!before && !after)) {
                    // Positions are inclusive: SpanStart 10, found 2 and length 3 give the key 12
                    // to 14.
                    const int beg = SpanStart + static_cast<int>(found);
                    PutKey(Rule, List, Index,
                           TKeyDescr{beg, beg + static_cast<int>(length) - 1, keyword.Color,
                                     Rule.ZOrder(), 1});
                }
                // The search resumes behind the occurrence even if it was refused, so "aa" is
                // found once in "aaa".
                found = searched.find(keyword.Key, found + length);
            }
        }
        return Index;
    }

  private:
    std::vector<wchar_t> FUpperText;
};

// dtBeginEnd (LineEnd false) and dtBeginLineEnd (LineEnd true).
inline int ScanPairs(const TColorRule& Rule, int Index, const wchar_t* Span, int SpanStart,
                     int SpanLength, TKeyDescrList& List, bool LineEnd) {
    const TKeyPair* pairs = TColorRuleProbe::Pairs(Rule);
    if (pairs == nullptr) return Index;
    const std::wstring_view text(Span, SpanLength);
    std::size_t pos = 0;
    while (pos <= static_cast<std::size_t>(SpanLength)) {
        int chosen = -1;
        std::size_t chosenAt = 0;
        for (int j = 0;
             j < PairTableSize && j < TColorRuleProbe::PairCount(Rule) && pairs[j].BeginKey[0] != 0;
             ++j) {
            const std::size_t at = text.find(pairs[j].BeginKey, pos);
            // The strict comparison lets the earlier table entry win when two begin keys match at
            // the same place.
            if (at != std::wstring_view::npos && (chosen < 0 || at < chosenAt)) {
                chosen = j;
                chosenAt = at;
            }
        }
        if (chosen < 0) break;
        const TKeyPair& pair = pairs[chosen];
        const std::wstring_view endKey(pair.EndKey);
        std::size_t end;
        if (LineEnd) {
            end = text.find(L"\r\n", chosenAt);
            if (end == std::wstring_view::npos) end = SpanLength;
        } else {
            // Starting one character on keeps a begin key from closing itself when both keys are
            // the same, such as a quote.
            end = endKey.empty() ? std::wstring_view::npos : text.find(endKey, chosenAt + 1);
            if (end == std::wstring_view::npos) {
                // An unclosed pair leaves an empty record at Index and ends the scan. Index is not
                // advanced and the key range stays as it was.
                List.TakeSlot(Index) =
                    TKeyDescr{KeyEmpty, KeyEmpty, pair.PairColor, Rule.ZOrder(), 0};
                return Index;
            }
        }
        // With an empty end key, "x//ab" before a line break and SpanStart 0 give chosenAt 1 and
        // end 5, so the key is 1 to 4.
        PutKey(Rule, List, Index,
               TKeyDescr{SpanStart + static_cast<int>(chosenAt),
                         SpanStart + static_cast<int>(end + endKey.size()) - 1, pair.PairColor,
                         Rule.ZOrder(), 0});
        pos = end + 1;
    }
    return Index;
}

}  // namespace literal
