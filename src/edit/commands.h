#pragma once

#include <QList>

#include "mesh/reparent.h"

#include <cstdint>
#include <memory>
#include <vector>

class Mesh;

// The editor's commands on the current model (Mesh::instance()) and the part the user selected,
// as plain functions: the docks, the main window and the converter's operations all call these,
// so a command does the same wherever it is given. Recording a step of the undo history is the
// caller's.

// --- parts ---
// The new part goes below `selected`, in place of an empty model, or after the last top-level
// part; it shares the model's textures when the model does. In place of an empty model the
// root object takes the part's contents: it stays the root that the windows are connected to.
void attachShape(Mesh* selected, std::unique_ptr<Mesh> part);
// Cuts each part into its connected pieces (Mesh::splitComponents), then numbers the model again.
void splitParts(const QList<Mesh*>& parts);
// Deletes the part of that ID with its subtree (Mesh::deleteMesh) and numbers the model again.
void deletePart(int id);
// Merges the parts of those IDs into the first (Mesh::mergeParts) and numbers the model again.
// False, changing nothing, when an ID names no part or the parts do not share one parent.
bool mergeSiblings(const QList<int>& ids);
// Gives the model the tree the placements describe (reparentParts()); false, changing nothing,
// for an arrangement that does not match the model.
bool arrangeParts(const std::vector<PartPlacement>& placements);

// --- surface ---
enum class UVMapping
{
    Basic,
    Spherical,
    Auto
};
// New texture coordinates for every part that draws with the part's texture list
// (textureSharers()); when it is the shared list, they are then packed into one grid over the
// texture (tileUV()), so each part has its own cell.
void mapTextureCoordinates(Mesh& part, UVMapping mapping);
// Welds the vertices (Mesh::mergeVertices) of every part that draws with the part's texture list.
void weldVertices(Mesh& part);
// Sets or clears "share textures" on every part of the model at once.
void shareTextures(bool share);

// --- the texture list the part draws with (textureOwner()) ---
// Each returns false, changing nothing, when `index` names no texture of the list (or, for a
// move, `to` does not).
void addTexture(Mesh& part, uint32_t id);
// A white width x height texture with the triangles of every part that draws with the list
// drawn where their coordinates put them.
void addLayoutTexture(Mesh& part, int width, int height);
// Turns the picture upside down.
bool flipTexture(Mesh& part, int index);
bool deleteTexture(Mesh& part, int index);
bool moveTexture(Mesh& part, int index, int to);
