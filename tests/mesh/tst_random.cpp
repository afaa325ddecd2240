#include "mesh/random.h"

#include <QTest>

// The process-wide generator: unseeded start, range, and replay from a saved
// position.
class TestRandom : public QObject
{
    Q_OBJECT

private slots:
    void startsFromTheClassicSequence()
    {
        // The first values of the C library's example generator started at 1:
        // nothing seeds ours before this test.
        QCOMPARE(nextRandom(), 16838);
        QCOMPARE(nextRandom(), 5758);
        QCOMPARE(nextRandom(), 10113);
    }

    void staysInRangeAndCoversIt()
    {
        int lowest = 32767, highest = 0;
        for (int i = 0; i < 100000; ++i) {
            const int r = nextRandom();
            QVERIFY(r >= 0 && r <= 32767);
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
        }
        QVERIFY(lowest < 10);
        QVERIFY(highest > 32757);
    }

    void savedStateReplays()
    {
        const uint32_t saved = randomState();
        const int first[3] = {nextRandom(), nextRandom(), nextRandom()};
        setRandomState(saved);
        for (int expected : first)
            QCOMPARE(nextRandom(), expected);
    }
};

QTEST_GUILESS_MAIN(TestRandom)
#include "tst_random.moc"
