/*
 * Maps script piece numbers to model parts through guarded pointers, so lookups need no tree walk.
 */
#include "piecetable.h"

#include "mesh/mesh.h"
#include "mesh/walk.h"

void PieceTable::bind(Mesh* root)
{
    parts.clear();
    forEachPart(root, [this](Mesh* part) {
        if (part->scriptIndex < 0)
            return;
        const size_t number = size_t(part->scriptIndex);
        // Numbers may arrive in any order; gaps stay null.
        if (number >= parts.size())
            parts.resize(number + 1);
        if (!parts[number]) // the first in pre-order, as the tree lookup finds it
            parts[number] = part;
    });
}

void PieceTable::rebind(Mesh* root)
{
    if (!parts.empty())
        bind(root);
}

void PieceTable::clear()
{
    parts.clear();
}

Mesh* PieceTable::find(int number) const
{
    if (number < 0 || size_t(number) >= parts.size())
        return nullptr;
    Mesh* part = parts[size_t(number)];
    // A deleted part reads as null, and a renumbered one fails the comparison.
    return part && part->scriptIndex == number ? part : nullptr;
}
