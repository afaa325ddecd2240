#pragma once

struct AxisAnimation;
class Mesh;

// What the unit functions do to a piece's script state; Mesh::animate() then carries it out
// over time. Values arrive with the axis's sign convention already applied.
namespace PieceAnimation {

// Moves towards `target` at half of |speed| (the speed travelled is half the speed given).
void move(AxisAnimation& a, float target, float speed);
void moveNow(AxisAnimation& a, float position);
// Turns the shorter way to `angle` at |speed|.
void turn(AxisAnimation& a, float angle, float speed);
void turnNow(AxisAnimation& a, float angle);
// Spins at `speed`: at once without an acceleration, else ramping to it.
void spin(AxisAnimation& a, float speed, float acceleration);
// Slows the spin to a stop: at once without a deceleration.
void stopSpin(AxisAnimation& a, float deceleration);
// True while a turn has angle left or a spin has not reached its speed; otherwise the axis is
// stopped (so asking about a spin that has reached its speed stops it).
bool isTurning(AxisAnimation& a);
bool isMoving(const AxisAnimation& a);
// Throws the part away: random speeds from nextRandom(), drawn in a fixed order.
void explode(Mesh& part, int flags);

} // namespace PieceAnimation
