#include "mesh/parallel.h"

#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <numeric>
#include <vector>

// Work shared between Qt's pool and the calling thread.
class TestParallel : public QObject
{
    Q_OBJECT

private slots:
    // Run at once, or started and waited for later (the caller busy meanwhile).
    void runsEveryItemOnce()
    {
        for (const bool started : {false, true}) {
            for (const size_t count : {size_t(0), size_t(1), size_t(2), size_t(1000)}) {
                std::vector<std::atomic<int>> runs(count);
                const auto work = [&](size_t item) { ++runs[item]; };
                if (started) {
                    ParallelWork parallel(count, work);
                    std::vector<int> meanwhile(100000, 1);
                    QCOMPARE(std::accumulate(meanwhile.begin(), meanwhile.end(), 0), 100000);
                    parallel.wait();
                } else {
                    forEachInParallel(count, work);
                }
                for (size_t item = 0; item < count; ++item)
                    QCOMPARE(runs[item].load(), 1);
            }
        }
    }

    // Every pool thread busy with an item that waits for work of its own: the callers take
    // their own shares, so nothing waits for a pool that has no thread left.
    void finishesWhenCalledFromEveryPoolThread()
    {
        const size_t outer = size_t(QThreadPool::globalInstance()->maxThreadCount()) * 2;
        std::atomic<size_t> inner{0};
        forEachInParallel(outer, [&](size_t) { forEachInParallel(50, [&](size_t) { ++inner; }); });
        QCOMPARE(inner.load(), outer * 50);
    }
};

QTEST_GUILESS_MAIN(TestParallel)
#include "tst_parallel.moc"
