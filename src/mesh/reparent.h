#pragma once

#include <vector>

class Mesh;

// Where one part goes in a rearranged tree: the ID of its new parent, -1 for the top level.
struct PartPlacement
{
    int id = -1;
    int parentId = -1;

    bool operator==(const PartPlacement& o) const { return id == o.id && parentId == o.parentId; }
};

// Gives the model that starts at `root` the tree described by `placements`: every part becomes a
// child of the part named as its parent, children and top-level parts chained in the order they
// are listed. Each part keeps its place in model space: its `pos` is made relative to its new
// parent. The first top-level part becomes the root; the parts are numbered again and sized
// (computeInfo()) from it, and it is returned. The caller makes it the current model if `root`
// was.
//
// The arrangement must name every part of the model exactly once by its current ID, give each a
// parent that is a part of the model, and put no part below itself. Anything else (a stale or
// broken arrangement) changes nothing and returns null.
Mesh* reparentParts(Mesh* root, const std::vector<PartPlacement>& placements);
