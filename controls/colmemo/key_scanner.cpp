// The key scanner: finds one rule's keys in the span a drawing pass colours.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "controls/colmemo/color_rules.h"
#include "controls/colmemo/memo_core.h"

namespace {

// The at sign counts as a letter; so do A to Z and a to z, and nothing else.
bool IsLetter(wchar_t c) {
    return (c >= 64 && c <= 90) || (c >= 97 && c <= 122);
}

// Offsets into the span become indices into the whole text; handler offsets far outside
// the int range are clipped rather than overflowing.
int ToTextIndex(int SpanStart, std::int64_t Offset) {
    return static_cast<int>(std::clamp<std::int64_t>(SpanStart + Offset, INT_MIN, INT_MAX));
}

int KeyLength(const wchar_t (&Key)[7]) {
    int n = 0;
    while (n < KeyPartLength && Key[n] != 0)
        ++n;
    return n;
}

// Offset of the first occurrence of Key at or after From, or -1.
int Find(std::wstring_view Text, std::wstring_view Key, int From) {
    if (Key.empty()) return -1;
    const std::size_t at = Text.find(Key, static_cast<std::size_t>(From));
    return at == std::wstring_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

int TColorRule::ScanKeys(int Index, const wchar_t* Span, int SpanStart, int SpanLength,
                         TKeyDescrList& List) {
    if (Span == nullptr) return Index;
    const int length = std::max(SpanLength, 0);
    switch (FKeyDrawingType) {
        case dtKeyShow:
            return ScanKeywords(Index, Span, SpanStart, length, List);
        case dtEventDraw:
            return ScanDrawEvent(Index, Span, SpanStart, List);
        case dtBeginEnd:
            return ScanPairs(Index, Span, SpanStart, length, List, false);
        case dtBeginLineEnd:
            return ScanPairs(Index, Span, SpanStart, length, List, true);
    }
    return Index;
}

void TColorRule::PutKey(TKeyDescrList& List, int& Index, const TKeyDescr& Key) {
    TKeyDescr& slot = List.TakeSlot(Index);
    slot = Key;
    if (FMemo != nullptr) FMemo->WidenKeyRange(slot);
    ++Index;
}

int TColorRule::ScanKeywords(int Index, const wchar_t* Span, int SpanStart, int SpanLength,
                             TKeyDescrList& List) {
    if (FKeyTable.empty() || SpanLength == 0) return Index;
    FindKeywordHits(Span, SpanLength);
    if (FHits.empty()) return Index;

    // The keys go out keyword by keyword in list order, each keyword's by position: the
    // order decides which key wins where keys of equal priority overlap. Each hit goes
    // straight to its slot, counted out by keyword.
    const int keywords = static_cast<int>(FKeyTable.size());
    for (int k = 0; k < keywords; ++k)
        FHitStart[k + 1] += FHitStart[k];
    const std::span<TKeyDescr> slots = List.TakeSlots(Index, static_cast<int>(FHits.size()));
    TKeyDescr range{INT_MAX, INT_MIN, 0, 0, 0};
    for (const TKeywordHit& hit : FHits) {
        const TCompiledKeyword& keyword = FKeyTable[hit.Keyword];
        const auto keyLength = static_cast<std::int64_t>(keyword.Key.size());
        const TKeyDescr key{ToTextIndex(SpanStart, hit.Pos),
                            ToTextIndex(SpanStart, hit.Pos + keyLength - 1), keyword.Color, FZOrder,
                            1};
        slots[FHitStart[hit.Keyword]++] = key;
        if (key.KeyBeg >= 0) {
            range.KeyBeg = std::min(range.KeyBeg, key.KeyBeg);
            range.KeyEnd = std::max(range.KeyEnd, key.KeyEnd);
        }
    }
    if (FMemo != nullptr && range.KeyBeg != INT_MAX) FMemo->WidenKeyRange(range);
    return Index + static_cast<int>(slots.size());
}

// The occurrences that a search of each keyword alone would visit: its first one, then the
// next one at or after the end of the previous, whether or not it was taken. Those that
// stand as whole words (or all, with PartWord) go into FHits, each keyword's in text order,
// and FHitStart[k + 1] counts keyword k's. Without KeyCase the text is read as if it were
// upper-cased, as the keys were when compiled; whether a neighbour is a letter does not
// depend on its case.
void TColorRule::FindKeywordHits(const wchar_t* Text, int Length) {
    FHits.clear();
    FNextCandidate.assign(FKeyTable.size(), 0);
    FHitStart.assign(FKeyTable.size() + 1, 0);
    FMatcher.FindAll(Text, Length, !FKeyCase, FSweepScratch, [&](int Keyword, int Pos) {
        if (Pos < FNextCandidate[Keyword]) return;
        const int end = Pos + static_cast<int>(FKeyTable[Keyword].Key.size());
        FNextCandidate[Keyword] = end;
        if (FPartWord ||
            ((Pos == 0 || !IsLetter(Text[Pos - 1])) && (end == Length || !IsLetter(Text[end])))) {
            FHits.push_back(TKeywordHit{Keyword, Pos});
            ++FHitStart[Keyword + 1];
        }
    });
}

int TColorRule::ScanDrawEvent(int Index, const wchar_t* Span, int SpanStart, TKeyDescrList& List) {
    if (FMemo == nullptr || FMemo->ColorLimMax() <= 0 || FMemo->DrawArray().empty()) return Index;
    std::ranges::fill(FMemo->DrawArray(), TKeyDescr{});
    int itemsCount = 0;
    if (FMemo->OnDraw) FMemo->OnDraw(this, Span, FMemo->DrawArray(), itemsCount);
    // The handler may have replaced the block; only what it holds now is read, and no
    // more records than it holds.
    const std::span<const TKeyDescr> block = FMemo->DrawArray();
    const auto count =
        static_cast<std::size_t>(std::clamp<std::int64_t>(itemsCount, 0, block.size()));
    for (const TKeyDescr& item : block.first(count)) {
        PutKey(List, Index,
               TKeyDescr{ToTextIndex(SpanStart, item.KeyBeg), ToTextIndex(SpanStart, item.KeyEnd),
                         item.KeyColor, item.KeyZOrder != 0 ? item.KeyZOrder : FZOrder, 0});
    }
    return Index;
}

// Opening keys from the pair table: up to their closing key, or with LineEnd up to the
// end of their line (a CR LF pair) or of the span.
int TColorRule::ScanPairs(int Index, const wchar_t* Span, int SpanStart, int SpanLength,
                          TKeyDescrList& List, bool LineEnd) {
    if (!FPairs) return Index;
    const int tableEnd = std::min(FPairCount, PairTableSize);
    int entries = 0;
    while (entries < tableEnd && FPairs[entries].BeginKey[0] != 0)
        ++entries;
    if (entries == 0) return Index;

    const std::wstring_view text(Span, SpanLength);
    auto search = [&](TKeyPair& pair, int From) {
        const int at = Find(text, {pair.BeginKey, std::size_t(KeyLength(pair.BeginKey))}, From);
        pair.FoundAt = at < 0 ? nullptr : Span + at;
    };
    for (int j = 0; j < entries; ++j)
        search(FPairs[j], 0);

    // An entry's FoundAt stays its first occurrence at or after the search position as long
    // as it lies there; only entries whose occurrence fell behind are searched again, and an
    // entry found nowhere stays so.
    int pos = 0;
    while (pos <= SpanLength) {
        int chosen = -1;
        for (int j = 0; j < entries; ++j) {
            TKeyPair& pair = FPairs[j];
            if (pair.FoundAt != nullptr && pair.FoundAt < Span + pos) search(pair, pos);
            if (pair.FoundAt != nullptr && (chosen < 0 || pair.FoundAt < FPairs[chosen].FoundAt)) {
                chosen = j;
            }
        }
        if (chosen < 0) break;
        const TKeyPair& pair = FPairs[chosen];
        const int begin = static_cast<int>(pair.FoundAt - Span);
        const int endKeyLength = KeyLength(pair.EndKey);
        int end;
        if (LineEnd) {
            end = Find(text, L"\r\n", begin);
            if (end < 0) end = SpanLength;
        } else {
            // The closing key may share characters with the opening key.
            end = Find(text, {pair.EndKey, std::size_t(endKeyLength)}, begin + 1);
            if (end < 0) {
                // Unclosed: the slot is left empty for the next gathering step, and the
                // rule's keys further down are not looked for in this pass.
                List.TakeSlot(Index) = TKeyDescr{KeyEmpty, KeyEmpty, pair.PairColor, FZOrder, 0};
                return Index;
            }
        }
        PutKey(List, Index,
               TKeyDescr{ToTextIndex(SpanStart, begin),
                         ToTextIndex(SpanStart, std::int64_t{end} + endKeyLength - 1),
                         pair.PairColor, FZOrder, 0});
        pos = end + 1;
    }
    return Index;
}
