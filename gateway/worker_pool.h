// workerPool: threads kept from call to call, so that a call whose columns
// run on several threads (column_threads.h) pays no thread creation. The
// threads run nothing of the host's: they block every signal, so that
// Ctrl-C reaches the host's thread, and they never touch Octave.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class workerPool {
  public:
    workerPool() = default;
    // Ends and joins the threads, which are idle between calls.
    ~workerPool();
    workerPool(const workerPool&) = delete;
    workerPool& operator=(const workerPool&) = delete;

    // Makes sure that up to wanted threads exist and returns how many do,
    // which is fewer when the system refuses more.
    int reserve(int wanted);

    // Runs task(0), ..., task(count - 1), each on a thread of its own
    // (count at most what reserve returned), and returns once all have
    // returned. Meanwhile the calling thread calls poll() every pollInterval.
    // Neither task nor poll may throw.
    void run(int count, const std::function<void(int)>& task, const std::function<void()>& poll);

    static constexpr std::chrono::milliseconds pollInterval{2};

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* task_ = nullptr;
    int taskCount_ = 0;
    int nextTask_ = 0;
    int unfinished_ = 0;
    bool stopping_ = false;
};

// The module's pool, made on first use in each process.
workerPool& sharedWorkerPool();
