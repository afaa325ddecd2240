#pragma once

#include "triangledrawer.h"

#include "mesh/matrix4.h"

#include <QElapsedTimer>

#include <functional>
#include <vector>

class Mesh;
class QOpenGLFunctions_2_1;

// Draws the part tree with fixed-function GL, from buffer objects holding copies of the parts'
// arrays (refilled when a part's geometry revision moves on), or from the arrays themselves
// where the GPU keeps no buffers. Each part's matrix (scene x ancestors x the part's own
// translation and animation) is computed here and loaded whole, so no depth of GL's matrix stack is
// needed: chains of parts may be any number of levels deep.
class MeshRenderer
{
public:
    MeshRenderer();

    // Apply the default or the script animation (the viewport is in animation mode).
    bool animating = false;
    // While animating, draw the parts' script state instead of their default animations.
    bool scriptAnimation = false;
    // Draw the parts' script state (hidden parts left out) in every mode: a game's script is
    // playing on them.
    bool gamePose = false;
    // Copies of parts drawn besides the tree (pieces a game's script threw away): the part by
    // its place in the tree's depth-first order, in a frame of the model's space.
    struct PlacedPart
    {
        int index;
        Matrix4 frame;
    };
    std::vector<PlacedPart> copies;
    // The seconds the default animations have run, read afresh for every part; when empty,
    // the time since the renderer was made. Tests set their own clock.
    std::function<double()> animationTime;
    // Draw the triangles only, touching no colour, texture, flag or program state (the
    // selection highlight).
    bool highlightPass = false;
    // Draw from buffer objects where the GPU keeps them (else straight from the arrays).
    bool useBuffers = true;
    // Given to every part's GLSL program as the uniform `vec3 teamColour` (red, green, blue in
    // 0 ... 1): where the game-look programs show the owner's colour.
    Vec3 teamColour{0.2f, 0.4f, 0.8f};

    // Draws `first`, its subtree and its following siblings with theirs; with `id` >= 0 only
    // the triangles of the part of that ID, in the frame its ancestors build. "Share
    // textures" takes the texture list of `root` (null: `first`). `scene` is the modelview
    // matrix of the model's frame; the modelview matrix holds it again afterwards.
    void draw(Mesh* first, int id, Mesh* root, const Matrix4& scene);

private:
    struct Context;
    void drawPart(const Context& context, Mesh& part, const Matrix4& frame);
    Matrix4 localMatrix(const Context& context, const Mesh& part) const;
    TriangleDrawer triangles;
    // The time base of the default animations: seconds on a monotonic clock since the renderer
    // was made, so that neither midnight nor a change of the computer's clock makes them jump.
    QElapsedTimer animationClock;
};
