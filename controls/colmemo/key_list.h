// The keys a drawing pass gathers: one record per key, kept from pass to pass.
#pragma once

#include <climits>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics_types.h"

constexpr int KeyEmpty = INT_MAX;  // KeyBeg of a slot that holds no key

struct TKeyDescr {
    int KeyBeg;  // first character, an index into the whole text (CR LF counts two)
    int KeyEnd;  // last character, inclusive
    TColor KeyColor;
    std::uint8_t KeyZOrder;  // where keys overlap, the higher wins
    std::uint8_t KeyEvent;   // 1: a keyword, drawn through OnDrawKey when it is set
};

// One character of a drawing pass's colour map.
struct TCharColor {
    TColor CharColor;
    std::uint8_t CharZOrder;
    std::uint8_t CharEvent;
    std::uint8_t CharUsed;  // 1 when a key covered the character
};

// Slot i is record i. Records are reused by every pass; the list only grows.
class TKeyDescrList {
  public:
    explicit TKeyDescrList(int Capacity) { FItems.reserve(Capacity); }

    int Count() const { return static_cast<int>(FItems.size()); }
    int Capacity() const { return static_cast<int>(FItems.capacity()); }
    TKeyDescr& operator[](int Index) { return FItems[Index]; }
    const TKeyDescr& operator[](int Index) const { return FItems[Index]; }

    // The record of slot Index, appended when Index is not below Count; an Index that
    // pointed past the end is moved to the record just appended.
    TKeyDescr& TakeSlot(int& Index) {
        return Index >= 0 && Index < Count() ? FItems[Index] : Append(Index);
    }
    // The records of Slots slots from slot Index on, appended where they are missing; an
    // Index past the end is moved to the first record appended.
    std::span<TKeyDescr> TakeSlots(int& Index, int Slots);
    // Marks every slot empty.
    void EmptyAll();

  private:
    TKeyDescr& Append(int& Index);

    std::vector<TKeyDescr> FItems;
};
