#pragma once

#include <QElapsedTimer>

// The step between two frames, on a monotonic clock: setting the computer's clock (daylight
// saving, a time sync) neither speeds nor stops the animations. The first step is the time
// since the clock was made.
class FrameClock
{
public:
    FrameClock() { clock.start(); }

    // Seconds since the previous call.
    float step()
    {
        const qint64 now = clock.nsecsElapsed();
        const qint64 elapsed = now - last;
        last = now;
        return static_cast<float>(static_cast<double>(elapsed) * 1e-9);
    }

private:
    QElapsedTimer clock;
    qint64 last = 0;
};
