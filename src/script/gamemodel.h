#pragma once

#include "mesh/vec3.h"

#include <QString>

#include <vector>

class GameAnimation;
class Mesh;

// A model as a game script sees it: its parts in the model's depth-first order, their rest
// offsets and radius in elmos. The editor reads models in the game's axes; the game's lengths
// are the S3O file's own, which the editor reads at half size, and a 3DO's, read at their size.
struct GameModel
{
    struct Part
    {
        QString name;
        int parent = -1;
        Vec3 offset; // from the parent, in elmos
    };

    std::vector<Part> parts;
    float radius = 0.0f;       // elmos
    float unitsPerElmo = 0.5f; // model units of the editor per elmo
    bool namesAnyCase = false; // the game lowercases the names (3DO), so scripts may use any case

    // The model below `root` as read from `modelFile` (its extension sets the lengths).
    static GameModel of(Mesh* root, const QString& modelFile);

    // The part of that name: the exact name first, then any case; -1 for none.
    int partNamed(const QString& name) const;
    // The origin of part `index` in the unit's space (elmos) for the pose.
    Vec3 origin(const GameAnimation& animation, int index) const;
    // Writes the pose into the parts below `root` (the same model, in the same order): their
    // script axes hold it in model units and degrees, and they are drawn in the game's
    // rotation order.
    void applyPose(const GameAnimation& animation, Mesh* root) const;
    // The pose of part `index` in the editor's units, angles in (−180, 180].
    Vec3 position(const GameAnimation& animation, int index) const;
    Vec3 degrees(const GameAnimation& animation, int index) const;
};
