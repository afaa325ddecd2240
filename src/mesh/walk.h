#pragma once

#include "mesh.h"

#include <vector>

// Visits `first`, its descendants and its following siblings with theirs, in pre-order (a part,
// its children's subtrees in chain order, then its following siblings). Uses a stack of its own,
// so chains of any length and trees of any depth are walked without recursion.
template <class Visit>
void forEachPart(Mesh* first, Visit&& visit)
{
    std::vector<Mesh*> pending;
    if (first)
        pending.push_back(first);
    while (!pending.empty()) {
        Mesh* part = pending.back();
        pending.pop_back();
        // The links are read before the visit: a visit may not relink the part it is given.
        Mesh* child = part->child;
        Mesh* next = part->next;
        visit(part);
        if (next)
            pending.push_back(next);
        if (child)
            pending.push_back(child);
    }
}
