#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The pose of one unit's pieces and the animations that change it, stepped as the game steps
// them: one step per frame (30 a second), lengths in elmos, angles in radians, about the axes
// of the model as the game sees it (0 = x, 1 = y, 2 = z). Each piece and axis has at most one
// move and one turn or spin; a move is relative to the piece's rest offset.
class GameAnimation
{
public:
    enum class Kind : uint8_t
    {
        Move,
        Turn,
        Spin
    };

    struct Pose
    {
        float move[3] = {0, 0, 0};
        float rot[3] = {0, 0, 0};
        bool visible = true;
    };

    // A move or turn that ended, or a turn that a spin replaced: its waiters go on.
    struct Finished
    {
        int piece;
        int axis;
        Kind kind;
    };

    explicit GameAnimation(int pieceCount = 0) : poses(size_t(pieceCount)) {}

    int pieceCount() const { return int(poses.size()); }
    const Pose& pose(int piece) const { return poses[size_t(piece)]; }
    void setVisible(int piece, bool visible) { poses[size_t(piece)].visible = visible; }

    // Every request names a piece below pieceCount() and an axis 0…2. Speeds, accelerations and
    // decelerations count by their magnitude.
    void move(int piece, int axis, float destination, float speed);
    // Sets the position or rotation at once; a running move or turn on that axis goes on.
    void moveNow(int piece, int axis, float destination);
    void turnNow(int piece, int axis, float angle);
    // Turns the shorter way (exactly opposite: the positive way) to the angle.
    void turn(int piece, int axis, float angle, float speed);
    void spin(int piece, int axis, float speed, float acceleration);
    void stopSpin(int piece, int axis, float deceleration);

    bool has(int piece, int axis, Kind kind) const { return find(piece, axis, kind) >= 0; }

    // One frame of every animation.
    void step();

    // What ended since the owner last emptied it, in the order it ended.
    std::vector<Finished> finished;

private:
    struct Animation
    {
        int32_t piece;
        uint8_t axis;
        Kind kind;
        float destination; // move, turn: where it goes; spin: the target speed
        float speed;       // move, turn: per second; spin: the current speed
        float acceleration;
    };

    int find(int piece, int axis, Kind kind) const;
    void remove(int index, bool release);
    // False when the animation is done.
    bool advance(Animation& a);

    std::vector<Pose> poses;
    std::vector<Animation> running;
};

// The angle wrapped to [0, 2π).
float wrapTurn(float radians);
