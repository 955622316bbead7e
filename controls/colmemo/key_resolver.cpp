#include "controls/colmemo/key_resolver.h"

#include <algorithm>
#include <cstddef>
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

bool SameLook(const TCharColor& A, const TCharColor& B) {
    return A.CharColor == B.CharColor && A.CharZOrder == B.CharZOrder && A.CharEvent == B.CharEvent;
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
        for (auto entry = first; entry != last; ++entry) {
            if (entry->CharZOrder <= key.KeyZOrder) {
                *entry = TCharColor{key.KeyColor, key.KeyZOrder, key.KeyEvent, 1};
            }
        }
    }

    // Equal neighbours join into runs; a run is kept only when its last character is
    // covered, so uncovered characters join a black key of priority 0 before them.
    int runs = 0;
    std::size_t runStart = 0;
    for (std::size_t j = 1; j <= span; ++j) {
        if (SameLook(Map[j], Map[runStart])) continue;
        const TCharColor& last = Map[j - 1];
        if (last.CharUsed == 1) {
            const TKeyDescr run{rangeBeg + static_cast<int>(runStart),
                                rangeBeg + static_cast<int>(j - 1), last.CharColor, last.CharZOrder,
                                last.CharEvent};
            List.TakeSlot(runs) = run;
            ++runs;
        }
        runStart = j;
    }
    if (runs < List.Count()) List[runs].KeyBeg = KeyEmpty;
}
