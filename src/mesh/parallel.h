#pragma once

#include <cstddef>
#include <functional>

// Runs work(0) ... work(count - 1) on the threads of Qt's global pool and on this thread, which
// takes its share too (so a caller that is itself a pool thread cannot wait for a pool that is
// busy), and returns once every call has returned. The calls may come in any order and at once.
void forEachInParallel(size_t count, const std::function<void(size_t)>& work);
