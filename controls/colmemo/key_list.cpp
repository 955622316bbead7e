/*
 * Hands out key slots, growing the list on demand; EmptyAll marks slots unused but keeps them for
 * reuse.
 */
#include "controls/colmemo/key_list.h"

TKeyDescr& TKeyDescrList::Append(int& Index) {
    FItems.push_back(TKeyDescr{KeyEmpty, KeyEmpty, 0, 0, 0});
    if (Index < 0 || Index >= Count()) Index = Count() - 1;
    return FItems[Index];
}

std::span<TKeyDescr> TKeyDescrList::TakeSlots(int& Index, int Slots) {
    // With 3 items, Index 5 becomes 3, so no gap precedes the new slots.
    if (Index < 0 || Index > Count()) Index = Count();
    if (Index + Slots > Count())
        FItems.resize(Index + Slots, TKeyDescr{KeyEmpty, KeyEmpty, 0, 0, 0});
    return std::span(FItems).subspan(Index, Slots);
}

void TKeyDescrList::EmptyAll() {
    for (TKeyDescr& key : FItems)
        key.KeyBeg = KeyEmpty;
}
