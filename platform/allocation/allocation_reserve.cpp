#include "allocation_reserve.h"

#include <gmp.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Shared by every thread that allocates through GMP: the threads of one call
// draw on one reserve, and a shortage that any of them met ends the call.
//
// The reserve is address space mapped apart from the heap, in pieces given
// back one at a time, one for each allocation that fails. A piece is far
// smaller than the 64 MB that glibc reserves at once for a heap of a
// thread's arena, so that, where address space is what runs out, what one
// failure gives back serves that allocation (glibc maps it apart when its
// heap cannot grow) and cannot all go into one new heap, and the other
// threads' failures find pieces of their own.
constexpr int reservePieces = 8;
constexpr std::size_t pieceBytes = allocationReserveBytes / reservePieces;
std::atomic<void*> pieces[reservePieces];
std::atomic<bool> drawnOn{false};
// How many pieces were given back: a thread whose allocation failed while
// another gave one back may retry too.
std::atomic<unsigned> releases{0};

// Gives one piece back so that a failed allocation can be retried; false
// when every piece is given back already.
bool releaseReserve() {
    for (std::atomic<void*>& piece : pieces) {
        void* held = piece.exchange(nullptr);
        if (held != nullptr) {
            munmap(held, pieceBytes);
            drawnOn.store(true);
            releases.fetch_add(1);
            return true;
        }
    }
    return false;
}

[[noreturn]] void cannotAllocate(std::size_t size) {
    std::fprintf(stderr, "GNU MP: Cannot allocate memory (size=%zu)\n", size);
    std::abort();
}

// After a failed allocation that began when releasesBefore pieces had been
// given back: retry when a piece was given back since, by this thread now or
// by another meanwhile; otherwise end the process.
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
    for (std::atomic<void*>& piece : pieces) {
        if (piece.load() == nullptr) {
            void* taken = mmap(nullptr, pieceBytes, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (taken == MAP_FAILED) {
                throw std::bad_alloc();
            }
            piece.store(taken);
        }
    }
}

void checkAllocationReserve() {
    if (drawnOn.load(std::memory_order_relaxed)) {
        throw std::bad_alloc();
    }
}
