/*
 * Turns move, turn and spin orders into the speed, distance and limit fields of one axis, and
 * reads those fields back to tell whether motion is still under way. A turn is bounded by the
 * angle left (rotLimit), a spin by its target speed (rotSpeedLimit). Each turning or spinning
 * order sets both flags, so it replaces the mode of the order before it.
 */
#include "pieceanimation.h"

#include "mesh/mesh.h"
#include "mesh/random.h"

#include <cmath>

namespace PieceAnimation {

namespace {

// 25 to 50 units per second, either way.
float flightSpeed()
{
    // Drawn in separate statements, because within one expression the order of the two calls would
    // be unspecified.
    const int a = nextRandom();
    const int b = nextRandom();
    const float sign = (b % 2) ? 1.0f : -1.0f;
    return sign * (0.01f * float(a % 2501) + 25.0f);
}

// −360 to +360 degrees per second.
float tumbleSpeed()
{
    return 0.1f * float(nextRandom() % 7201) - 360.0f;
}

} // namespace

void move(AxisAnimation& a, float target, float speed)
{
    a.moveSpeed = 0.0f;
    a.moveDistance = target - a.pos;
    const float half = std::fabs(speed * 0.5f);
    // The sign carries the direction: from 10 to 4 at speed 8, the distance is -6 and the speed
    // -4.
    a.moveSpeed = a.moveDistance >= 0.0f ? half : -half;
}

void moveNow(AxisAnimation& a, float position)
{
    a.moveSpeed = 0.0f;
    a.pos = position;
}

void turn(AxisAnimation& a, float angle, float speed)
{
    a.rotLimit = true;
    a.rotSpeedLimit = false;
    a.rotTargetSpeed = 0.0f;
    a.rotAccel = 0.0f;
    float d = angle - a.angle;
    // An infinite difference would never leave the loops below. From 350 to 10, d goes from -340
    // to 20.
    if (std::isfinite(d)) {
        // Far out, taking 360 away no longer changes a float: bring d near in one exact step.
        if (std::fabs(d) > 36000.0f)
            d = std::fmod(d, 360.0f);
        while (d > 180.0f)
            d -= 360.0f;
        while (d < -180.0f)
            d += 360.0f;
    }
    a.rotAngle = d;
    a.rotSpeed = d > 0.0f ? std::fabs(speed) : -std::fabs(speed);
}

void turnNow(AxisAnimation& a, float angle)
{
    a.rotAngle = 0.0f;
    a.rotAccel = 0.0f;
    a.rotLimit = true;
    a.rotSpeedLimit = false;
    a.rotTargetSpeed = 0.0f;
    a.angle = angle;
}

void spin(AxisAnimation& a, float speed, float acceleration)
{
    a.rotAngle = 0.0f;
    a.rotAccel = 0.0f;
    a.rotLimit = false;
    a.rotSpeedLimit = true;
    a.rotTargetSpeed = speed;
    // With an acceleration, rotSpeed keeps its present value and the ramp starts there: from 100
    // to 40 at 5, rotAccel is -5.
    if (acceleration == 0.0f)
        a.rotSpeed = speed;
    else
        a.rotAccel = speed > a.rotSpeed ? std::fabs(acceleration) : -std::fabs(acceleration);
}

void stopSpin(AxisAnimation& a, float deceleration)
{
    a.rotAngle = 0.0f;
    a.rotAccel = 0.0f;
    a.rotLimit = false;
    a.rotSpeedLimit = true;
    a.rotTargetSpeed = 0.0f;
    if (deceleration == 0.0f)
        a.rotSpeed = 0.0f;
    else
        a.rotAccel = a.rotSpeed > 0.0f ? -std::fabs(deceleration) : std::fabs(deceleration);
}

bool isTurning(AxisAnimation& a)
{
    // A turn ordered at speed 0 does not count as turning, even with angle left.
    if ((a.rotSpeed != 0.0f || a.rotAccel != 0.0f) && a.rotAngle != 0.0f && a.rotLimit)
        return true;
    if (a.rotSpeed != a.rotTargetSpeed && a.rotSpeedLimit)
        return true;
    a.rotSpeed = 0.0f;
    a.rotAccel = 0.0f;
    return false;
}

bool isMoving(const AxisAnimation& a)
{
    return a.moveDistance != 0.0f;
}

void explode(Mesh& part, int flags)
{
    for (AxisAnimation& a : part.axis)
        a.pos = a.angle = 0.0f;
    part.scriptFlags |= PIECE_EXPLODING;
    part.explodeFlags = flags;
    // Reordering these lines would give each axis different speeds for the same random sequence.
    part.axis[0].moveSpeed = flightSpeed();
    part.axis[0].rotSpeed = tumbleSpeed();
    part.axis[1].moveSpeed = 25.0f + 0.01f * float(nextRandom() % 2501); // always upwards
    part.axis[1].rotSpeed = tumbleSpeed();
    part.axis[2].moveSpeed = flightSpeed();
    part.axis[2].rotSpeed = tumbleSpeed();
    part.explodeTime = 1.0f;
}

} // namespace PieceAnimation
