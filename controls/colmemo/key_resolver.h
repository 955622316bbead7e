// Turns the keys of a drawing pass into runs: character by character the key of the
// highest priority wins (at equal priority the later slot), and equal neighbours join.
#pragma once

#include <vector>

#include "controls/colmemo/key_list.h"

// Resolves every key in List (all slots; empty slots, slots with KeyEnd < KeyBeg and keys
// with a negative KeyBeg pass over) within the characters WindowBeg to WindowEnd
// (inclusive): keys are cut to that window first. The runs are written back into List
// from slot 0 on, ended by an empty slot or the end of the list. Map is the colour map,
// grown when it is too small and never shrunk; only the entries a pass uses are cleared.
void ResolveKeys(TKeyDescrList& List, int WindowBeg, int WindowEnd, std::vector<TCharColor>& Map);
