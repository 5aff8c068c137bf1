#pragma once

// Work on many items at once, handed back in their order: a batch of analyses keeps
// every core busy while its results are printed as the user listed the files.

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Calls work(i) for i in [0, count) on up to `threads` threads (0: one per core), and
// take(i, result) on the calling thread in order of i, each as soon as it and every
// earlier one are done. Results that wait for an earlier one are held; a slow first item
// lets at most the others run ahead, which for a list of files is cheap.
template <typename Work, typename Take>
void ForEachInOrder(int count, int threads, Work work, Take take)
{
    using Result = decltype(work(0));
    if (count <= 0)
        return;
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount());
    threads = std::min(threads, count);
    if (threads == 1) {
        for (int i = 0; i < count; ++i)
            take(i, work(i));
        return;
    }
    std::vector<std::optional<Result>> done(static_cast<size_t>(count));
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                Result r = work(i);
                {
                    const std::lock_guard<std::mutex> g(lock);
                    done[static_cast<size_t>(i)].emplace(std::move(r));
                }
                ready.notify_one();
            }
        });
    }
    for (int i = 0; i < count; ++i) {
        std::optional<Result> r;
        {
            std::unique_lock<std::mutex> g(lock);
            ready.wait(g, [&] { return done[static_cast<size_t>(i)].has_value(); });
            r.swap(done[static_cast<size_t>(i)]);
        }
        take(i, std::move(*r));
    }
    for (std::thread &t : pool)
        t.join();
}
