#include "interrupt_check.h"

#include <quit.h>

#include "allocation_reserve.h"

namespace {

// The stop request of the call this thread works for, on a worker thread;
// null on the host's thread.
thread_local const std::atomic<bool>* stopRequest = nullptr;

} // namespace

void checkForInterrupt() {
    if (stopRequest != nullptr) {
        if (stopRequest->load(std::memory_order_relaxed)) {
            throw callStopped();
        }
        return;
    }
    // Octave's documented poll for code that runs long: it throws
    // octave::interrupt_exception when an interrupt is pending.
    octave_quit();
}

void checkBetweenBlocks() {
    checkAllocationReserve();
    checkForInterrupt();
}

workerChecks::workerChecks(const std::atomic<bool>& stop) {
    stopRequest = &stop;
}

workerChecks::~workerChecks() {
    stopRequest = nullptr;
}
