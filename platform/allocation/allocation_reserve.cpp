#include "allocation_reserve.h"

#include <gmp.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Shared by every thread that allocates through GMP: the threads of one call
// draw on one reserve, and a shortage that any of them met ends the call.
std::atomic<void*> reserve{nullptr};
std::atomic<bool> drawnOn{false};
// How often the reserve was given back: a thread whose allocation failed
// while another gave it back may retry too.
std::atomic<unsigned> releases{0};

// Gives the reserve back so that a failed allocation can be retried; false
// when it is given back already.
bool releaseReserve() {
    void* held = reserve.exchange(nullptr);
    if (held == nullptr) {
        return false;
    }
    std::free(held);
    drawnOn.store(true);
    releases.fetch_add(1);
    return true;
}

[[noreturn]] void cannotAllocate(std::size_t size) {
    std::fprintf(stderr, "GNU MP: Cannot allocate memory (size=%zu)\n", size);
    std::abort();
}

// After a failed allocation that began when the reserve had been given back
// releasesBefore times: retry when memory was given back since, by this
// thread now or by another meanwhile; otherwise end the process.
void retryOrEnd(unsigned releasesBefore, std::size_t size) {
    if (!releaseReserve() && releases.load() == releasesBefore) {
        cannotAllocate(size);
    }
}

void* allocate(std::size_t size) {
    for (;;) {
        const unsigned before = releases.load();
        void* memory = std::malloc(size);
        if (memory != nullptr) {
            return memory;
        }
        retryOrEnd(before, size);
    }
}

void* reallocate(void* old, std::size_t, std::size_t size) {
    for (;;) {
        const unsigned before = releases.load();
        void* memory = std::realloc(old, size);
        if (memory != nullptr) {
            return memory;
        }
        retryOrEnd(before, size);
    }
}

void release(void* memory, std::size_t) {
    std::free(memory);
}

void installAllocationFunctions() {
    static const bool installed = [] {
        // Memory GMP allocated before stays valid: these functions use the
        // same malloc, realloc and free as GMP's defaults.
        mp_set_memory_functions(allocate, reallocate, release);
        return true;
    }();
    (void)installed;
}

} // namespace

void armAllocationReserve() {
    installAllocationFunctions();
    drawnOn.store(false);
    if (reserve.load() == nullptr) {
        void* taken = std::malloc(allocationReserveBytes);
        if (taken == nullptr) {
            throw std::bad_alloc();
        }
        reserve.store(taken);
    }
}

void checkAllocationReserve() {
    if (drawnOn.load(std::memory_order_relaxed)) {
        throw std::bad_alloc();
    }
}
