// The plain ways to find a rule's keywords, at their strongest: one upper-cased copy of the
// span, then one sweep over it per keyword in list order, writing the keys as the scanner
// does (the same keys in the same order).
// - TByteSweeps copies the span into bytes and sweeps with strstr. Keywords are ASCII; a
//   character beyond it becomes a byte that no keyword holds.
// - TWideSweeps keeps the span's own characters and sweeps with wcsstr (on this machine
//   faster than std::wstring_view::find, which calls wmemchr for every occurrence of the
//   key's first character). A #0 in the span becomes U+FFFF, which no keyword may hold.
#pragma once

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "controls/colmemo/color_rules.h"
#include "controls/colmemo/key_list.h"
#include "controls/colmemo/memo_core.h"
#include "tests/host/color_rules_probe.h"

namespace bench {

template <class TChar>
class TPlainSweeps {
  public:
    // The rule's compiled keywords in this character type; false when one does not fit.
    bool Compile(const TColorRule& Rule) {
        FKeys.clear();
        for (const TCompiledKeyword& keyword : TColorRuleProbe::KeyTable(Rule)) {
            TString key;
            for (const wchar_t c : keyword.Key) {
                if (!Fits(c)) return false;
                key += static_cast<TChar>(c);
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
            TChar c = Fits(Span[i]) ? static_cast<TChar>(Span[i]) : kNoKeyChar;
            if (upper && c >= 'a' && c <= 'z') c = static_cast<TChar>(c - 32);
            FText[i] = c;
        }
        FText[SpanLength] = 0;
        const TChar* text = FText.data();
        const bool partWord = Rule.PartWord();
        const std::uint8_t zOrder = Rule.ZOrder();
        TColorMemoCore* memo = TColorRuleProbe::Memo(Rule);
        for (const TKey& key : FKeys) {
            const std::size_t length = key.Text.size();
            if (length == 0) continue;
            for (const TChar* found = Find(text, key.Text); found != nullptr;
                 found = Find(found + length, key.Text)) {
                if (!partWord &&
                    (IsLetter(found == text ? 0 : found[-1]) || IsLetter(found[length])))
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
    using TString = std::basic_string<TChar>;
    struct TKey {
        TString Text;
        TColor Color;
    };
    static constexpr TChar kNoKeyChar = sizeof(TChar) == 1 ? TChar(0x80) : TChar(0xFFFF);
    static bool Fits(wchar_t C) {
        return sizeof(TChar) == 1 ? C > 0 && C < 128 : C != 0 && C != kNoKeyChar;
    }
    static bool IsLetter(TChar C) { return (C >= 64 && C <= 90) || (C >= 97 && C <= 122); }
    static const char* Find(const char* From, const std::string& Key) {
        return std::strstr(From, Key.c_str());
    }
    static const wchar_t* Find(const wchar_t* From, const std::wstring& Key) {
        return std::wcsstr(From, Key.c_str());
    }

    std::vector<TKey> FKeys;
    std::vector<TChar> FText;
};

using TByteSweeps = TPlainSweeps<char>;
using TWideSweeps = TPlainSweeps<wchar_t>;

}  // namespace bench
