#pragma once

// The step between two frames, from the time of day in milliseconds. The first step is the
// time of day itself (the clock starts at midnight). Time that runs backwards, as it does once
// a day at midnight, is taken as having wrapped past midnight, so a step is never negative.
class FrameClock
{
public:
    // Seconds since the previous call; remembers `now`.
    float step(int now)
    {
        constexpr int day = 24 * 60 * 60 * 1000;
        const int elapsed = now >= last ? now - last : now + (day - last);
        last = now;
        return static_cast<float>(elapsed) * 0.001f;
    }

private:
    int last = 0;
};
