#include "allocation_reserve.h"

#include <gmp.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

void* reserve = nullptr;
bool drawnOn = false;

// Gives the reserve back so that a failed allocation can be retried.
bool releaseReserve() {
    if (reserve == nullptr) {
        return false;
    }
    std::free(reserve);
    reserve = nullptr;
    drawnOn = true;
    return true;
}

[[noreturn]] void cannotAllocate(std::size_t size) {
    std::fprintf(stderr, "GNU MP: Cannot allocate memory (size=%zu)\n", size);
    std::abort();
}

void* allocate(std::size_t size) {
    void* memory = std::malloc(size);
    while (memory == nullptr) {
        if (!releaseReserve()) {
            cannotAllocate(size);
        }
        memory = std::malloc(size);
    }
    return memory;
}

void* reallocate(void* old, std::size_t, std::size_t size) {
    void* memory = std::realloc(old, size);
    while (memory == nullptr) {
        if (!releaseReserve()) {
            cannotAllocate(size);
        }
        memory = std::realloc(old, size);
    }
    return memory;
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
    drawnOn = false;
    if (reserve == nullptr) {
        reserve = std::malloc(allocationReserveBytes);
        if (reserve == nullptr) {
            throw std::bad_alloc();
        }
    }
}

void checkAllocationReserve() {
    if (drawnOn) {
        throw std::bad_alloc();
    }
}
