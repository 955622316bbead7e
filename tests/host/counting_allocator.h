// Counts the allocations the test binary makes while counting is switched on.
#pragma once

void StartCountingAllocations();
// Stops counting and returns how many allocations there were since the start.
int StopCountingAllocations();
