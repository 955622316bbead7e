#include "controls/colmemo/key_resolver.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

static_assert(std::is_trivially_copyable_v<TCharColor>);

struct TCutKey {
    int Beg;
    int End;
};

// The part of Key inside the window; false when there is none or the slot holds no key.
bool CutToWindow(const TKeyDescr& Key, int WindowBeg, int WindowEnd, TCutKey& Cut) {
    if (Key.KeyBeg < 0 || Key.KeyBeg == KeyEmpty || Key.KeyEnd == KeyEmpty ||
        Key.KeyEnd < Key.KeyBeg) {
        return false;
    }
    Cut.Beg = std::max(Key.KeyBeg, WindowBeg);
    Cut.End = std::min(Key.KeyEnd, WindowEnd);
    return Cut.Beg <= Cut.End;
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

void ResolveKeys(TKeyDescrList& List, int WindowBeg, int WindowEnd, std::vector<TCharColor>& Map) {
    int rangeBeg = -1;
    int rangeEnd = -1;
    TCutKey cut{};
    for (int i = 0; i < List.Count(); ++i) {
        if (!CutToWindow(List[i], WindowBeg, WindowEnd, cut)) continue;
        if (rangeBeg < 0 || cut.Beg < rangeBeg) rangeBeg = cut.Beg;
        if (rangeEnd < 0 || cut.End > rangeEnd) rangeEnd = cut.End;
    }
    if (rangeBeg < 0) {
        if (List.Count() > 0) List[0].KeyBeg = KeyEmpty;
        return;
    }

    // One entry per character of the range and a zero entry after the last.
    const std::size_t span = std::size_t(rangeEnd - rangeBeg) + 1;
    if (Map.size() < span + 1) Map.resize(span + 1);
    std::memset(Map.data(), 0, (span + 1) * sizeof(TCharColor));  // all fields zero

    for (int i = 0; i < List.Count(); ++i) {
        const TKeyDescr& key = List[i];
        if (!CutToWindow(key, WindowBeg, WindowEnd, cut)) continue;
        const auto first = Map.begin() + (cut.Beg - rangeBeg);
        const auto last = Map.begin() + (cut.End - rangeBeg) + 1;
        const TCharColor paint{key.KeyColor, key.KeyZOrder, key.KeyEvent, 1};
        // A select rather than a branch: whether an earlier key wins follows no pattern.
        for (auto entry = first; entry != last; ++entry)
            *entry = entry->CharZOrder <= key.KeyZOrder ? paint : *entry;
    }

    // Equal neighbours join into runs; a run is kept only when its last character is
    // covered, so uncovered characters join a black key of priority 0 before them. Where
    // the look changes is worked out 64 characters at a time without a branch, and only
    // those places are visited: a pass with many keys would otherwise mispredict at each.
    int runs = 0;
    std::size_t runStart = 0;
    std::uint64_t previous = LookOf(Map[0]);
    for (std::size_t base = 1; base <= span; base += 64) {
        const std::size_t count = std::min<std::size_t>(64, span + 1 - base);
        std::uint64_t changes = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t look = LookOf(Map[base + i]);
            changes |= std::uint64_t{look != previous} << i;
            previous = look;
        }
        for (; changes != 0; changes &= changes - 1) {
            const std::size_t j = base + static_cast<std::size_t>(std::countr_zero(changes));
            const TCharColor& last = Map[j - 1];
            if (last.CharUsed == 1) {
                const TKeyDescr run{rangeBeg + static_cast<int>(runStart),
                                    rangeBeg + static_cast<int>(j - 1), last.CharColor,
                                    last.CharZOrder, last.CharEvent};
                List.TakeSlot(runs) = run;
                ++runs;
            }
            runStart = j;
        }
    }
    if (runs < List.Count()) List[runs].KeyBeg = KeyEmpty;
}
