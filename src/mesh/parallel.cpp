#include "parallel.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

// Shared with the pool's tasks, which may start after the work is done: such a task finds
// nothing left to take and touches nothing else.
struct ParallelItems
{
    ParallelItems(size_t count_, std::function<void(size_t)> work_)
        : count(count_), work(std::move(work_))
    {}

    // Takes and runs items until none is left.
    void take()
    {
        for (size_t item; (item = next.fetch_add(1)) < count;) {
            work(item);
            if (done.fetch_add(1) + 1 == count) {
                const std::lock_guard<std::mutex> lock(mutex);
                finished.notify_all();
            }
        }
    }

    void waitForAll()
    {
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [&] { return done.load() == count; });
    }

    const size_t count;
    const std::function<void(size_t)> work;
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
};

ParallelWork::ParallelWork(size_t count, std::function<void(size_t)> work)
    : items(std::make_shared<ParallelItems>(count, std::move(work)))
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const size_t helpers = std::min(count, size_t(std::max(pool->maxThreadCount(), 1)));
    for (size_t h = 0; h < helpers; ++h)
        pool->start([shared = items] { shared->take(); });
}

void ParallelWork::wait()
{
    items->take();
    items->waitForAll();
}

void forEachInParallel(size_t count, const std::function<void(size_t)>& work)
{
    if (count == 1) {
        work(0);
        return;
    }
    if (count > 1)
        ParallelWork(count, work).wait();
}
