/*
 * Advances the moves, turns and spins of model pieces frame by frame and writes the results into
 * poses. A piece's axis has at most one animation of a kind, and a Turn and a Spin on it displace
 * each other. Ended moves and turns are listed in finished for the owner to collect; spins are
 * not.
 */
#include "gameanimation.h"

#include <cmath>

namespace {

constexpr float FULL_TURN = float(2.0 * M_PI);
constexpr float HALF_TURN = float(M_PI);
constexpr float FRAMES_PER_SECOND = 30.0f;

// The angle wrapped to (−π, π].
float wrapDifference(float radians)
{
    // Gives the shorter way round: from 350° to 10° the raw −340° becomes 20°, and the way back,
    // 340°, becomes −20°.
    float d = wrapTurn(radians);
    if (d > HALF_TURN)
        d -= FULL_TURN;
    return d;
}

} // namespace

float wrapTurn(float radians)
{
    if (!std::isfinite(radians))
        return 0.0f;
    float a = std::fmod(radians, FULL_TURN);
    if (a < 0.0f)
        a += FULL_TURN;
    // A tiny negative remainder plus a full turn can round to exactly a full turn.
    return a >= FULL_TURN ? 0.0f : a;
}

int GameAnimation::find(int piece, int axis, Kind kind) const
{
    for (size_t i = 0; i < running.size(); ++i) {
        const Animation& a = running[i];
        if (a.piece == piece && a.axis == axis && a.kind == kind)
            return int(i);
    }
    return -1;
}

void GameAnimation::remove(int index, bool release)
{
    const Animation& a = running[size_t(index)];
    // Must come before erase(), after which a no longer refers to this animation.
    if (release && a.kind != Kind::Spin)
        finished.push_back({a.piece, a.axis, a.kind});
    running.erase(running.begin() + index);
}

void GameAnimation::move(int piece, int axis, float destination, float speed)
{
    // A new goal replaces the old one without a finished entry, so a waiting thread waits on for
    // the new goal.
    const int i = find(piece, axis, Kind::Move);
    const Animation a{piece, uint8_t(axis), Kind::Move, destination, std::fabs(speed), 0.0f};
    if (i >= 0)
        running[size_t(i)] = a;
    else
        running.push_back(a);
}

void GameAnimation::moveNow(int piece, int axis, float destination)
{
    poses[size_t(piece)].move[axis] = destination;
}

void GameAnimation::turnNow(int piece, int axis, float angle)
{
    poses[size_t(piece)].rot[axis] = angle;
}

void GameAnimation::turn(int piece, int axis, float angle, float speed)
{
    const int spinning = find(piece, axis, Kind::Spin);
    if (spinning >= 0)
        remove(spinning, true);
    const int i = find(piece, axis, Kind::Turn);
    const Animation a{piece, uint8_t(axis), Kind::Turn, wrapTurn(angle), std::fabs(speed), 0.0f};
    if (i >= 0)
        running[size_t(i)] = a;
    else
        running.push_back(a);
}

void GameAnimation::spin(int piece, int axis, float speed, float acceleration)
{
    const int turning = find(piece, axis, Kind::Turn);
    if (turning >= 0)
        remove(turning, true);
    const float accel = std::fabs(acceleration);
    const int i = find(piece, axis, Kind::Spin);
    // With an acceleration a new spin starts from rest, otherwise at full speed.
    if (i < 0) {
        running.push_back(
            {piece, uint8_t(axis), Kind::Spin, speed, accel > 0.0f ? 0.0f : speed, accel});
        return;
    }
    Animation& a = running[size_t(i)];
    a.destination = speed;
    if (accel > 0.0f)
        a.acceleration = accel;
    else
        a.speed = speed;
}

void GameAnimation::stopSpin(int piece, int axis, float deceleration)
{
    const int i = find(piece, axis, Kind::Spin);
    if (i < 0)
        return;
    const float decel = std::fabs(deceleration);
    if (!(decel > 0.0f)) {
        remove(i, false);
        return;
    }
    running[size_t(i)].destination = 0.0f;
    running[size_t(i)].acceleration = decel;
}

bool GameAnimation::advance(Animation& a)
{
    float& value = a.kind == Kind::Move ? poses[size_t(a.piece)].move[a.axis]
                                        : poses[size_t(a.piece)].rot[a.axis];
    if (a.kind == Kind::Spin) {
        // Acceleration applies per frame, undivided: a goal of 6 with acceleration 2 gives speeds
        // 2, 4 and 6 in three steps.
        const float gap = a.destination - a.speed;
        if (std::fabs(gap) <= a.acceleration)
            a.speed = a.destination;
        else
            a.speed += gap > 0.0f ? a.acceleration : -a.acceleration;
        value = wrapTurn(value + a.speed / FRAMES_PER_SECOND);
        return !(a.destination == 0.0f && a.speed == 0.0f);
    }
    const float step = a.speed / FRAMES_PER_SECOND;
    const float gap =
        a.kind == Kind::Move ? a.destination - value : wrapDifference(a.destination - value);
    // Lands exactly on the goal instead of overshooting: speed 30 makes a step of 1, so a move at
    // 9.5 towards 10 ends here.
    if (std::fabs(gap) <= step) {
        value = a.destination;
        return false;
    }
    value += gap > 0.0f ? step : -step;
    if (a.kind == Kind::Turn)
        value = wrapTurn(value);
    return true;
}

void GameAnimation::step()
{
    size_t kept = 0;
    for (size_t i = 0; i < running.size(); ++i) {
        // advance() changes the speed in this copy, so survivors are written back. kept never
        // passes i, which lets them close up in place and in order.
        Animation a = running[i];
        if (advance(a)) {
            running[kept++] = a;
        } else if (a.kind != Kind::Spin) {
            finished.push_back({a.piece, a.axis, a.kind});
        }
    }
    running.resize(kept);
}
