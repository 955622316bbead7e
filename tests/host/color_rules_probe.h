// A rule's compiled tables and the collection's preparation turn, which tests and
// benchmarks read and the program does not; and the compiled keyword string of the plain
// layout, built from the tables.
#pragma once

#include <string>
#include <vector>

#include "controls/colmemo/color_rules.h"

struct TColorRuleProbe {
    static TColorMemoCore* Memo(const TColorRule& Rule) { return Rule.FMemo; }
    // Colour slot 1 to 41.
    static TColor Colors(const TColorRule& Rule, int Slot) { return Rule.FColors[Slot]; }
    static const std::vector<TCompiledKeyword>& KeyTable(const TColorRule& Rule) {
        return Rule.FKeyTable;
    }
    static const TKeyPair* Pairs(const TColorRule& Rule) { return Rule.FPairs.get(); }
    static int PairCount(const TColorRule& Rule) { return Rule.FPairCount; }

    // The colour slot a compiled keyword's colour has: the first of the 41 that holds it,
    // or the last one, whose code colours beyond the slots share.
    static int ColourSlot(const TColorRule& Rule, TColor Color) {
        for (int slot = 1; slot <= ColorSlotCount; ++slot) {
            if (Rule.FColors[slot] == Color) return slot;
        }
        return ColorSlotCount;
    }
    // "*", then for every compiled keyword its key, "*+", the character whose code is its
    // colour slot and "*".
    static std::wstring KeyString(const TColorRule& Rule) {
        std::wstring compiled = L"*";
        for (const TCompiledKeyword& keyword : Rule.FKeyTable) {
            compiled += keyword.Key;
            compiled += L"*+";
            compiled += static_cast<wchar_t>(ColourSlot(Rule, keyword.Color));
            compiled += L'*';
        }
        return compiled;
    }
};

struct TDrawRulesProbe {
    static bool NeedPrepare(const TDrawRules& Rules) { return Rules.FNeedPrepare; }
};
