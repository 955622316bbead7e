// Turns the keys of a drawing pass into runs: character by character the key of the
// highest priority wins (at equal priority the later slot), and equal neighbours join.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/colmemo/key_list.h"

// What ResolveKeys works in, kept from pass to pass: it grows when a pass needs more and
// never shrinks, and only the parts a pass uses are cleared.
struct TResolveScratch {
    // The keys cut to the window, with the entry each paints.
    struct TCutKey {
        int Beg;
        int End;
        TCharColor Paint;
    };
    std::vector<TCutKey> Keys;
    // One entry per character of the keys' range and one after the last.
    std::vector<TCharColor> Map;
    // A bit per entry of Map, set where a key begins or where one ended just before.
    std::vector<std::uint64_t> Bounds;
};

// Resolves every key in List (all slots; empty slots, slots with KeyEnd < KeyBeg and keys
// with a negative KeyBeg pass over) within the characters WindowBeg to WindowEnd
// (inclusive): keys are cut to that window first. The runs are written back into List
// from slot 0 on, ended by an empty slot or the end of the list.
void ResolveKeys(TKeyDescrList& List, int WindowBeg, int WindowEnd, TResolveScratch& Scratch);
