#include "worker_pool.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

workerPool::~workerPool() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

int workerPool::reserve(int wanted) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (static_cast<int>(threads_.size()) < wanted) {
        // A new thread starts with its creator's signal mask: all blocked.
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous);
        try {
            while (static_cast<int>(threads_.size()) < wanted) {
                threads_.emplace_back([this] { work(); });
            }
        } catch (const std::exception&) {
            // The threads made so far serve.
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    return std::min(wanted, static_cast<int>(threads_.size()));
}

void workerPool::run(int count, const std::function<void(int)>& task,
                     const std::function<void()>& poll) {
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = &task;
    taskCount_ = count;
    nextTask_ = 0;
    unfinished_ = count;
    wake_.notify_all();
    while (!finished_.wait_for(lock, pollInterval, [this] { return unfinished_ == 0; })) {
        lock.unlock();
        poll();
        lock.lock();
    }
    task_ = nullptr;
    taskCount_ = 0;
    nextTask_ = 0;
}

void workerPool::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || nextTask_ < taskCount_; });
        if (stopping_) {
            return;
        }
        const int index = nextTask_++;
        const std::function<void(int)>& task = *task_;
        lock.unlock();
        task(index);
        lock.lock();
        if (--unfinished_ == 0) {
            finished_.notify_one();
        }
    }
}

namespace {

// The module's pool and the process it belongs to. A process forked from
// this one (parcellfun's workers) has none of its threads: it leaves the
// copy alone, never to be joined, and makes a pool of its own.
struct poolOfProcess {
    workerPool* pool = nullptr;
    pid_t owner = 0;
    // At the module's unloading or the process's end, with the threads
    // idle: a thread may not outlive the code it runs.
    ~poolOfProcess() {
        if (owner == getpid()) {
            delete pool;
        }
    }
};

} // namespace

workerPool& sharedWorkerPool() {
    static poolOfProcess held;
    const pid_t process = getpid();
    if (held.pool == nullptr || held.owner != process) {
        held.pool = new workerPool;
        held.owner = process;
    }
    return *held.pool;
}
