// Counts the allocations the test binary makes while counting is switched on, and
// refuses the large ones while refusing is.
#pragma once

#include <cstddef>

void StartCountingAllocations();
// Stops counting and returns how many allocations there were since the start.
int StopCountingAllocations();

// From now on every allocation of at least Size bytes throws std::bad_alloc.
void StartRefusingAllocations(std::size_t Size);
// Stops refusing and returns how many allocations were refused since the start.
int StopRefusingAllocations();
