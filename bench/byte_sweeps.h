// The plain way to find a rule's keywords, at its strongest: one upper-cased byte copy
// of the span, then one strstr sweep over it per keyword in list order, writing the keys
// as the scanner does (the same keys in the same order). Keywords are ASCII; a character
// beyond it becomes a byte that no keyword holds.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "controls/colmemo/color_rules.h"
#include "controls/colmemo/key_list.h"
#include "controls/colmemo/memo_core.h"
#include "tests/host/color_rules_probe.h"

namespace bench {

class TByteSweeps {
  public:
    // The rule's compiled keywords as bytes; false when one is not ASCII.
    bool Compile(const TColorRule& Rule) {
        FKeys.clear();
        for (const TCompiledKeyword& keyword : TColorRuleProbe::KeyTable(Rule)) {
            std::string key;
            for (const wchar_t c : keyword.Key) {
                if (c <= 0 || c >= 128) return false;
                key += static_cast<char>(c);
            }
            FKeys.push_back(TKey{std::move(key), keyword.Color});
        }
        return true;
    }

    // Span[SpanLength] is the pass's #0.
    int ScanKeys(const TColorRule& Rule, int Index, const wchar_t* Span, int SpanStart,
                 int SpanLength, TKeyDescrList& List) {
        FText.resize(static_cast<std::size_t>(SpanLength) + 1);
        const bool upper = !Rule.KeyCase();
        for (int i = 0; i < SpanLength; ++i) {
            const wchar_t c = Span[i];
            char b = c > 0 && c < 128 ? static_cast<char>(c) : '\x80';
            if (upper && b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
            FText[i] = b;
        }
        FText[SpanLength] = '\0';
        const char* text = FText.data();
        const bool partWord = Rule.PartWord();
        const std::uint8_t zOrder = Rule.ZOrder();
        TColorMemoCore* memo = TColorRuleProbe::Memo(Rule);
        for (const TKey& key : FKeys) {
            const std::size_t length = key.Text.size();
            if (length == 0) continue;
            for (const char* found = std::strstr(text, key.Text.c_str()); found != nullptr;
                 found = std::strstr(found + length, key.Text.c_str())) {
                if (!partWord &&
                    (IsLetter(found == text ? '\0' : found[-1]) || IsLetter(found[length])))
                    continue;
                const int beg = SpanStart + static_cast<int>(found - text);
                TKeyDescr& slot = List.TakeSlot(Index);
                slot = TKeyDescr{beg, beg + static_cast<int>(length) - 1, key.Color, zOrder, 1};
                if (memo != nullptr) memo->WidenKeyRange(slot);
                ++Index;
            }
        }
        return Index;
    }

  private:
    struct TKey {
        std::string Text;
        TColor Color;
    };
    static bool IsLetter(char C) { return (C >= 64 && C <= 90) || (C >= 97 && C <= 122); }

    std::vector<TKey> FKeys;
    std::vector<char> FText;
};

}  // namespace bench
