/*
 * Replaces the global operator new and delete with malloc and free, counting allocations from all
 * threads in one atomic between the start and stop calls.
 */
#include "counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
}  // namespace

void StartCountingAllocations() {
    gAllocations = 0;
    gCounting = true;
}

int StopCountingAllocations() {
    gCounting = false;
    return gAllocations;
}

void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    // malloc(0) may return null, which would wrongly end in bad_alloc, so zero becomes one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
