/*
 * Decides how many threads a call's columns take and runs them in contiguous shares.
 * threadsForColumns settles the count and reserves the pool's threads, so it comes before
 * filterColumnsOnThreads, which gives each share its own quantizer copies and hands the shares to
 * runOnThreads. There an atomic stop flag ties the shares together: a failure or an interrupt
 * raises it, and exceptions are held until the pool's run has returned. Only then are the copies
 * merged into the call's objects and the failure rethrown.
 */
#include "column_threads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "interrupt_check.h"
#include "number.h"
#include "worker_pool.h"
#include "worker_roles.h"

namespace {

constexpr int32_t mostThreads = 1024;

// The variable as a whole number from 1 to most, else 0.
int64_t countFromEnvironment(const char* name, int64_t most) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return 0;
    }
    int64_t count = 0;
    for (const char* c = value; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return 0;
        }
        count = count * 10 + (*c - '0');
        // Tested after each digit, so for the limits passed here count cannot overflow: it reaches
        // at most ten times most plus nine.
        if (count > most) {
            return 0;
        }
    }
    return count;
}

int32_t coresOfProcess() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0 && CPU_COUNT(&cores) > 0) {
        return CPU_COUNT(&cores);
    }
    return static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

int32_t configuredThreads() {
    const auto fromEnvironment =
        static_cast<int32_t>(countFromEnvironment("MORVIK_THREADS", mostThreads));
    return fromEnvironment > 0 ? fromEnvironment : std::min(coresOfProcess(), mostThreads);
}

int32_t threadsForColumns(const quantizerRoles& roles, int32_t nColumns, int32_t nSamples,
                          int64_t samplesPerThread) {
    if (nColumns < 2 || !workerRoles::copiable(roles)) {
        return 1;
    }
    const int64_t forTests = countFromEnvironment("MORVIK_SAMPLES_PER_THREAD", INT32_MAX);
    if (forTests > 0) {
        samplesPerThread = forTests;
    }
    const int64_t samples = static_cast<int64_t>(nColumns) * nSamples;
    if (samples < 2 * samplesPerThread) {
        return 1;
    }
    // With 4 columns of 3000 samples and 4096 per thread, 12000 / 4096 rounds down to 2, so at
    // most two threads are wanted however many cores there are.
    const int64_t byWork = samples / samplesPerThread;
    const int32_t wanted =
        static_cast<int32_t>(std::min<int64_t>({configuredThreads(), nColumns, byWork}));
    return wanted > 1 ? std::max(sharedWorkerPool().reserve(wanted), 1) : 1;
}

void runOnThreads(int32_t threads, const std::function<void(int32_t share)>& share) {
    if (threads <= 1) {
        share(0);
        return;
    }
    const unsigned long precision = number::getDefaultPrecision();
    const bool forceMultiple = number::getDefaultForceMultiplePrecision();
    std::atomic<bool> stop{false};
    std::vector<std::exception_ptr> failures(static_cast<size_t>(threads));
    std::exception_ptr interrupt;
    const std::function<void(int)> task = [&](int k) {
        const workerChecks checks(stop);
        // The defaults were read on the host's thread above; each worker takes them over before
        // its share runs.
        number::setDefaultPrecision(precision, forceMultiple);
        try {
            share(k);
        } catch (const callStopped&) {
            // Ended by the stop request: another thread's failure or Ctrl-C.
        } catch (...) {
            // Each share writes only its own slot, so the vector needs no lock.
            failures[k] = std::current_exception();
            stop.store(true);
        }
        number::releaseCaches();
    };
    const std::function<void()> pollHost = [&] {
        // Once an interrupt is held, further polls return at once, so the first one is kept.
        if (interrupt) {
            return;
        }
        try {
            checkForInterrupt();
        } catch (...) {
            interrupt = std::current_exception();
            stop.store(true);
        }
    };
    sharedWorkerPool().run(threads, task, pollHost);
    // The lowest-numbered failed share wins, whichever failed first in time, and any failure
    // outranks the interrupt.
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    if (interrupt) {
        std::rethrow_exception(interrupt);
    }
}

int32_t filterColumnsOnThreads(const quantizerRoles& roles, int32_t nColumns, int32_t threads,
                               const columnShare& filter) {
    if (threads <= 1) {
        filter(roles, 0, nColumns, 1);
        return 1;
    }
    // Each thread makes its own copies, so that their scratch lies in its
    // own heap, not in cache lines that another thread writes.
    std::vector<std::unique_ptr<workerRoles>> workers(static_cast<size_t>(threads));
    const auto firstColumnOf = [&](int32_t k) {
        // Ten columns on three threads start at 0, 3 and 6 and end at 10, giving shares of 3, 3
        // and 4; the 64-bit product keeps nColumns * k from overflowing.
        return static_cast<int32_t>(static_cast<int64_t>(nColumns) * k / threads);
    };
    std::exception_ptr failure;
    try {
        runOnThreads(threads, [&](int32_t k) {
            workers[k] = std::make_unique<workerRoles>(roles);
            const int32_t first = firstColumnOf(k);
            filter(workers[k]->roles(), first, firstColumnOf(k + 1) - first, threads);
        });
    } catch (...) {
        failure = std::current_exception();
    }
    // However the shares ended, before a failure leaves.
    for (const auto& worker : workers) {
        // Empty when the share's copies could not be made, since the slot is filled only after
        // construction succeeds.
        if (worker) {
            worker->mergeIntoObjects();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return threads;
}
