/*
 * Builds small test models in the one shared Mesh and describes a tree as text. The first part is
 * the shared root itself and later ones are new parts, linked through child and next. Both
 * builders clear the old model first and call computeInfo() last, when all links are set.
 */
#include "modelbuilder.h"

#include "mesh/mesh.h"

#include <QStringList>

#include <vector>

namespace {

void giveTriangle(Mesh* part)
{
    part->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    part->index = {0, 1, 2};
}

} // namespace

void buildModel(std::initializer_list<PartSketch> parts)
{
    Mesh* root = Mesh::instance();
    root->clearModel();
    std::vector<Mesh*> made;
    // The newest child of each part, so the next one is appended in order without walking its
    // siblings.
    std::vector<Mesh*> lastChild(parts.size(), nullptr);
    Mesh* lastTop = nullptr;
    for (const PartSketch& sketch : parts) {
        Mesh* part = made.empty() ? root : new Mesh;
        part->name = QString::fromLatin1(sketch.name);
        part->pos = sketch.pos;
        giveTriangle(part);
        if (sketch.parent < 0) {
            if (lastTop)
                lastTop->next = part;
            lastTop = part;
        } else {
            // The parent must stand earlier in the list, as only finished parts are in made. With
            // parents -1, 0, 0 the second part becomes the root's child and the third the second's
            // next. The reference makes the assignment below update lastChild.
            Mesh*& last = lastChild[sketch.parent];
            (last ? last->next : made[sketch.parent]->child) = part;
            last = part;
        }
        made.push_back(part);
    }
    root->computeInfo();
}

void buildChain(int length)
{
    Mesh* root = Mesh::instance();
    root->clearModel();
    Mesh* last = nullptr;
    for (int i = 0; i < length; ++i) {
        Mesh* part = last ? new Mesh : root;
        part->name = QStringLiteral("p%1").arg(i);
        giveTriangle(part);
        if (last)
            last->child = part;
        last = part;
    }
    root->computeInfo();
}

// A part "a" with children "b" and "c" and a sibling "d" gives "a(b c) d".
QString treeStructure(const Mesh* first)
{
    // Iterative, so chains of any depth can be described.
    QString text;
    std::vector<const Mesh*> closing; // parts whose child list is open, innermost last
    const Mesh* p = first;
    while (p) {
        text += p->name;
        if (p->child) {
            text += '(';
            closing.push_back(p);
            p = p->child;
            continue;
        }
        // Climbs until a part has a sibling, closing one bracket for each level. At the top
        // without one, next is null and ends the outer loop.
        while (!p->next && !closing.empty()) {
            text += ')';
            p = closing.back();
            closing.pop_back();
        }
        p = p->next;
        if (p)
            text += ' ';
    }
    return text;
}
