/*
 * Replaces the global operator new and delete with versions over malloc and free that can count
 * allocations and refuse large ones. The two switches are independent, and starting either resets
 * its tally.
 */
#include "counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
std::atomic<std::size_t> gRefusedFrom{0};  // 0: none refused
std::atomic<int> gRefusals{0};
}  // namespace

void StartCountingAllocations() {
    gAllocations = 0;
    gCounting = true;
}

int StopCountingAllocations() {
    gCounting = false;
    return gAllocations;
}

void StartRefusingAllocations(std::size_t Size) {
    gRefusals = 0;
    gRefusedFrom = Size;
}

int StopRefusingAllocations() {
    gRefusedFrom = 0;
    return gRefusals;
}

void* operator new(std::size_t size) {
    // Counting comes first, so a refused allocation is counted too.
    if (gCounting) ++gAllocations;
    if (const std::size_t from = gRefusedFrom; from != 0 && size >= from) {
        ++gRefusals;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
