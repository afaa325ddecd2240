#pragma once

#include <QPointer>

#include <vector>

class Mesh;

// The parts a built script names, by their position in its piece list. It answers as
// Mesh::getPieceByScriptIndex on the root would, without walking the tree on every call: only a
// build numbers pieces, so a number bound to no part stays unbound, and a part deleted or
// cleared since (no longer carrying its number) is no longer found.
class PieceTable
{
public:
    // Takes the numbers the parts of the model carry now.
    void bind(Mesh* root);
    // The same again, when the parts were made anew (an undo): a table that binds nothing
    // stays empty.
    void rebind(Mesh* root);
    void clear();
    Mesh* find(int number) const;

private:
    std::vector<QPointer<Mesh>> parts;
};
