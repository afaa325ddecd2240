/*
 * Advances the motion of the visited parts by one time step. An exploding part only drifts and
 * spins; any other goes through move, wrap and turn on each axis. Moves and limited turns keep a
 * signed remainder, whose change of sign marks the arrival.
 */
#include "mesh.h"

#include "walk.h"

#include <algorithm>
#include <cmath>

namespace {

void explodeStep(Mesh* part, float dt)
{
    for (int i = 0; i < 3; ++i) {
        AxisAnimation& a = part->axis[i];
        // Gravity is applied per step, not scaled by the step's length.
        if (i == 1 && (part->explodeFlags & EXPLODE_FALL))
            a.moveSpeed -= 9.8f;
        a.pos += a.moveSpeed * dt;
        a.angle += a.rotSpeed * dt;
    }
}

void moveStep(AxisAnimation& a, float dt)
{
    if (a.moveDistance == 0.0f)
        return;
    const float before = a.moveDistance;
    const float step = a.moveSpeed * dt;
    a.moveDistance -= step;
    a.pos += step;
    // With 1 left, speed 30 and dt 0.05, the step of 1.5 leaves -0.5, and adding that brings pos
    // back to exactly 1 further on.
    if ((before > 0.0f && a.moveDistance < 0.0f) || (before < 0.0f && a.moveDistance > 0.0f)) {
        a.pos += a.moveDistance; // back from the overshoot, exactly onto the target
        a.moveDistance = 0.0f;
    }
}

void wrapAngle(AxisAnimation& a)
{
    // An infinite angle would never leave the loops below.
    if (!std::isfinite(a.angle))
        return;
    // Far out, taking 360 away no longer changes a float: bring the angle near in one exact step.
    if (std::fabs(a.angle) > 36000.0f)
        a.angle = std::fmod(a.angle, 360.0f);
    while (a.angle > 180.0f)
        a.angle -= 360.0f;
    while (a.angle < -180.0f)
        a.angle += 360.0f;
}

void turnStep(AxisAnimation& a, float dt)
{
    if (a.rotSpeed == 0.0f && a.rotAccel == 0.0f)
        return;
    // A limited turn with nothing left has arrived, so leftover speed must not move it.
    if (a.rotAngle == 0.0f && a.rotLimit)
        return;
    const float s0 = std::clamp(a.rotSpeed, -7200.0f, 7200.0f);
    a.rotSpeed = s0 + a.rotAccel * dt;
    if (a.rotSpeedLimit) {
        const float low = std::min(s0, a.rotSpeed), high = std::max(s0, a.rotSpeed);
        // The target speed counts as reached when this step passes it: from 90 to 100 with target
        // 95, the speed becomes 95 and the acceleration ends.
        if (a.rotTargetSpeed >= low && a.rotTargetSpeed <= high) {
            a.rotSpeed = a.rotTargetSpeed;
            a.rotAccel = 0.0f;
            a.rotSpeedLimit = false;
        }
    }
    const float step = a.rotSpeed * dt;
    a.angle += step;
    if (!a.rotLimit)
        return;
    const float r0 = a.rotAngle;
    a.rotAngle = r0 - step;
    if ((r0 >= 0.0f && a.rotAngle <= 0.0f) || (r0 <= 0.0f && a.rotAngle >= 0.0f)) {
        a.angle += a.rotAngle; // back from the overshoot, exactly onto the target
        a.rotAngle = a.rotSpeed = a.rotAccel = 0.0f;
    }
}

} // namespace

void Mesh::animate(float dt)
{
    forEachPart(this, [dt](Mesh* part) {
        if (part->explodeTime > 0.0f)
            part->explodeTime -= dt;
        // The flag selects the explosion; explodeTime running out does not end it here.
        if (part->scriptFlags & PIECE_EXPLODING) {
            explodeStep(part, dt);
            return;
        }
        for (AxisAnimation& a : part->axis) {
            moveStep(a, dt);
            // Wrapping comes before turning, so the angle can stay outside -180..180 until the
            // next wrap.
            wrapAngle(a);
            turnStep(a, dt);
        }
    });
}
