#include "render/frameclock.h"

#include <QElapsedTimer>
#include <QTest>

// The animation's clock, without a display: only bounds that hold however loaded the machine is.
class TestFrameClock : public QObject
{
    Q_OBJECT

private slots:
    // Steps are the time that passed, whatever the time of day: the first one since the clock
    // was made, each next one since the previous, none lost between them.
    void stepsAddUpToTheTimePassed()
    {
        QElapsedTimer outside;
        outside.start();
        FrameClock clock;
        QTest::qSleep(30);
        const float first = clock.step();
        QVERIFY2(first >= 0.03f, qPrintable(QString::number(first)));
        QTest::qSleep(20);
        const float second = clock.step();
        QVERIFY2(second >= 0.02f, qPrintable(QString::number(second)));
        QVERIFY(clock.step() >= 0.0f);
        QVERIFY(double(first) + double(second) <= double(outside.nsecsElapsed()) * 1e-9 + 1e-6);
    }
};

QTEST_GUILESS_MAIN(TestFrameClock)
#include "tst_frameclock.moc"
