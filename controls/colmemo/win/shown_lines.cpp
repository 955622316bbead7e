#include "controls/colmemo/win/shown_lines.h"

namespace {

bool IsRightToLeft(wchar_t c) {
    return (c >= 0x0590 && c <= 0x08FF)     // Hebrew, Arabic, Syriac, Thaana, N'Ko, ...
           || (c >= 0xFB1D && c <= 0xFDFF)  // Hebrew and Arabic presentation forms
           || (c >= 0xFE70 && c <= 0xFEFF)  // Arabic presentation forms B
           || c == 0x200F || c == 0x202B || c == 0x202E || c == 0x2067  // RLM RLE RLO RLI
           || (c >= 0xD802 && c <= 0xD803)   // high surrogates of U+10800..U+10FFF
           || (c >= 0xD83A && c <= 0xD83B);  // high surrogates of U+1E800..U+1EFFF
}

std::uint64_t HashOf(std::wstring_view Text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (wchar_t c : Text) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The script items a line splits into at the least, counted up to Enough. Wine's
// itemizing starts an item wherever a letter, a digit and an ASCII punctuation mark or
// symbol meet (measured for each mark beside a letter, and for digits); other characters
// may start more items, so counting only these runs never counts too many.
int ItemsAtLeast(std::wstring_view Line, int Enough) {
    enum TKind { kOther, kLetter, kDigit, kMark };
    const auto kindOf = [](wchar_t c) {
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) return kLetter;
        if (c >= L'0' && c <= L'9') return kDigit;
        if (c > L' ' && c < 0x7F) return kMark;
        return kOther;
    };
    int items = 0;
    TKind run = kOther;
    for (wchar_t c : Line) {
        const TKind kind = kindOf(c);
        if (kind == kOther || kind == run) continue;
        run = kind;
        if (++items >= Enough) break;
    }
    return items;
}

}  // namespace

bool TShapedLines::BeyondShaping(std::wstring_view Line) {
    return ItemsAtLeast(Line, 2 * kMostItems) >= 2 * kMostItems;
}

bool HoldsRightToLeft(std::wstring_view Text) {
    for (wchar_t c : Text) {
        if (IsRightToLeft(c)) return true;
    }
    return false;
}

bool TShapedLines::Shaped(HWND Edit, HFONT Font, int Start, std::wstring_view Line, int LineLeft,
                          int Probe) {
    if (static_cast<int>(Line.size()) < kAlwaysShapedLength) return true;
    if (BeyondShaping(Line)) return false;
    if (Font != FFont) {
        FEntries.fill(TEntry{});
        FFont = Font;
    }
    const std::uint64_t hash = HashOf(Line);
    const int length = static_cast<int>(Line.size());
    for (const TEntry& entry : FEntries) {
        if (entry.Length == length && entry.Hash == hash) return entry.Shaped;
    }
    const auto reply = static_cast<DWORD>(SendMessageW(Edit, EM_POSFROMCHAR, Start + Probe + 1, 0));
    const bool shaped = LOWORD(reply) != static_cast<WORD>(LineLeft);
    FEntries[FNext] = TEntry{hash, length, shaped};
    FNext = (FNext + 1) % FEntries.size();
    return shaped;
}
