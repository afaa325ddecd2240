#pragma once

#include <cstddef>
#include <functional>
#include <memory>

struct ParallelItems;

// Runs work(0) ... work(count - 1) on the threads of Qt's global pool, from its start; wait()
// lets this thread take its share of what is left and returns once every call has returned (so a
// caller that is itself a pool thread cannot wait for a pool that is busy). Between the two the
// caller may do other work. The calls may come in any order and at once; `work` must stay valid
// until wait() returns, which the destructor calls.
class ParallelWork
{
public:
    ParallelWork(size_t count, std::function<void(size_t)> work);
    ~ParallelWork() { wait(); }
    ParallelWork(const ParallelWork&) = delete;
    ParallelWork& operator=(const ParallelWork&) = delete;

    void wait();

private:
    std::shared_ptr<ParallelItems> items;
};

// ParallelWork started and waited for at once; a single item runs on this thread alone.
void forEachInParallel(size_t count, const std::function<void(size_t)>& work);
