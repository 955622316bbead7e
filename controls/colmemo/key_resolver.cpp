#include "controls/colmemo/key_resolver.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

static_assert(std::is_trivially_copyable_v<TCharColor>);

// The part of Key inside the window; false when there is none or the slot holds no key.
bool CutToWindow(const TKeyDescr& Key, int WindowBeg, int WindowEnd, int& Beg, int& End) {
    if (Key.KeyBeg < 0 || Key.KeyBeg == KeyEmpty || Key.KeyEnd == KeyEmpty ||
        Key.KeyEnd < Key.KeyBeg) {
        return false;
    }
    Beg = std::max(Key.KeyBeg, WindowBeg);
    End = std::min(Key.KeyEnd, WindowEnd);
    return Beg <= End;
}

// The colour, priority and event of an entry as one number, to compare entries at once.
static_assert(sizeof(TCharColor) == 8 && offsetof(TCharColor, CharZOrder) == 4 &&
              offsetof(TCharColor, CharEvent) == 5 && offsetof(TCharColor, CharUsed) == 6);
std::uint64_t LookOf(const TCharColor& Entry) {
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t bytes;
    std::memcpy(&bytes, &Entry, sizeof bytes);
    return bytes & 0x0000FFFFFFFFFFFFu;  // colour, priority and event; not CharUsed
}

}  // namespace

void ResolveKeys(TKeyDescrList& List, int WindowBeg, int WindowEnd, TResolveScratch& Scratch) {
    std::vector<TResolveScratch::TCutKey>& cut = Scratch.Keys;
    if (cut.size() < std::size_t(List.Count())) cut.resize(List.Count());
    TResolveScratch::TCutKey* const keys = cut.data();
    int count = 0;
    int rangeBeg = -1;
    int rangeEnd = -1;
    for (int i = 0; i < List.Count(); ++i) {
        const TKeyDescr& key = List[i];
        int beg;
        int end;
        if (!CutToWindow(key, WindowBeg, WindowEnd, beg, end)) continue;
        if (rangeBeg < 0 || beg < rangeBeg) rangeBeg = beg;
        if (rangeEnd < 0 || end > rangeEnd) rangeEnd = end;
        keys[count++] = {beg, end, TCharColor{key.KeyColor, key.KeyZOrder, key.KeyEvent, 1}};
    }
    if (rangeBeg < 0) {
        if (List.Count() > 0) List[0].KeyBeg = KeyEmpty;
        return;
    }

    // Each key's characters and the one after it are cleared before any is painted: the
    // entries read below are those and no others. Most keys are short: a key of at most
    // kShort characters clears and paints kShort + 1 entries with no test on its length,
    // whose outcome from key to key a branch would mispredict. Clearing more than a key's
    // own entries is harmless before the painting, and so is writing back those beyond it.
    constexpr int kShort = 7;
    const std::size_t span = std::size_t(rangeEnd - rangeBeg) + 1;
    if (Scratch.Map.size() < span + 1) Scratch.Map.resize(span + 1);
    TCharColor* const map = Scratch.Map.data();
    const std::size_t mapSize = Scratch.Map.size();
    const std::size_t words = span / 64 + 1;
    if (Scratch.Bounds.size() < words) Scratch.Bounds.resize(words);
    std::uint64_t* const bounds = Scratch.Bounds.data();
    std::fill_n(bounds, words, 0);
    auto mark = [bounds](std::size_t At) { bounds[At / 64] |= std::uint64_t{1} << (At % 64); };
    auto fits = [mapSize](const TResolveScratch::TCutKey& Key) {
        return Key.End - Key.Beg < kShort && std::size_t(Key.Beg) + kShort + 1 <= mapSize;
    };
    for (int k = 0; k < count; ++k) {
        TResolveScratch::TCutKey& key = keys[k];
        key.Beg -= rangeBeg;
        key.End -= rangeBeg;
        if (fits(key)) {
            std::memset(map + key.Beg, 0, sizeof(TCharColor) * (kShort + 1));
        } else {
            std::memset(map + key.Beg, 0, sizeof(TCharColor) * (key.End - key.Beg + 2));
        }
        mark(std::size_t(key.Beg));
        mark(std::size_t(key.End) + 1);
    }
    for (int k = 0; k < count; ++k) {
        const TResolveScratch::TCutKey& key = keys[k];
        TCharColor* const first = map + key.Beg;
        const std::uint8_t zOrder = key.Paint.CharZOrder;
        // A select rather than a branch: whether an earlier key wins follows no pattern.
        if (fits(key)) {
            const int length = key.End - key.Beg + 1;
            for (int i = 0; i < kShort; ++i) {
                TCharColor& entry = first[i];
                entry = i < length && entry.CharZOrder <= zOrder ? key.Paint : entry;
            }
        } else {
            for (TCharColor* entry = first; entry != map + key.End + 1; ++entry)
                *entry = entry->CharZOrder <= zOrder ? key.Paint : *entry;
        }
    }

    // Between two bounds the same keys cover every character, so the map changes only at
    // bounds, and only those are visited. Equal neighbours join into runs; a run is kept
    // only when its last character is covered, so uncovered characters join a black key of
    // priority 0 before them. The entry after the range is a bound, zero and uncovered.
    int runs = 0;
    std::size_t runStart = 0;
    TCharColor piece = map[0];  // the entry of every character since the last bound
    for (std::size_t w = 0; w < words; ++w) {
        for (std::uint64_t bits = bounds[w]; bits != 0; bits &= bits - 1) {
            const std::size_t j = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            const TCharColor here = map[j];
            if (j > 0 && LookOf(here) != LookOf(piece)) {
                if (piece.CharUsed == 1) {
                    int slot = runs++;
                    List.TakeSlot(slot) = TKeyDescr{
                        rangeBeg + static_cast<int>(runStart), rangeBeg + static_cast<int>(j - 1),
                        piece.CharColor, piece.CharZOrder, piece.CharEvent};
                }
                runStart = j;
            }
            piece = here;
        }
    }
    if (runs < List.Count()) List[runs].KeyBeg = KeyEmpty;
}
