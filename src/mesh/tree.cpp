#include "mesh.h"

#include "gpu.h"
#include "walk.h"

#include <algorithm>
#include <cmath>

namespace {

// Deletes a detached subtree part by part: every link is cut before its target is deleted, so
// no destructor recurses along a chain.
void deleteAll(Mesh* first)
{
    std::vector<Mesh*> pending;
    if (first)
        pending.push_back(first);
    while (!pending.empty()) {
        Mesh* part = pending.back();
        pending.pop_back();
        if (part->child)
            pending.push_back(std::exchange(part->child, nullptr));
        if (part->next)
            pending.push_back(std::exchange(part->next, nullptr));
        delete part;
    }
}

} // namespace

// Moves along the chain to the last sibling whose ID does not exceed `id`, then goes down. With 0
// above 1 and 2, and 3 below 2, a search for 3 passes 0, 1 and 2 and then enters 2's children. An
// ID that no part has ends in null.
Mesh* Mesh::getMesh(int id)
{
    Mesh* part = this;
    while (part) {
        if (part->ID == id)
            return part;
        Mesh* last = part;
        while (last->next && last->next->ID <= id) {
            last = last->next;
            if (last->ID == id)
                return last;
        }
        part = last->child ? last->child : last->next;
    }
    return nullptr;
}

// Returns the first number not used. Example from 0: a root with children 1 and 2 and a sibling 3
// returns 4. The root's nbSubObj is 4 - 0 = 4 and part 1's is 3 - 1 = 2, so the value counts the
// part itself, its following siblings and everything below them.
int Mesh::computeIDs(int firstId)
{
    int nextId = firstId;
    forEachPart(this, [&](Mesh* part) { part->ID = nextId++; });

    // A part's nbSubObj reaches to the end of its chain's numbering: for the chain below a part
    // Q that is where Q's next sibling starts, or the end of Q's own chain.
    struct Pending
    {
        Mesh* part;
        int chainEnd;
    };
    std::vector<Pending> pending{{this, nextId}};
    while (!pending.empty()) {
        const Pending p = pending.back();
        pending.pop_back();
        p.part->nbSubObj = p.chainEnd - p.part->ID;
        if (p.part->next)
            pending.push_back({p.part->next, p.chainEnd});
        if (p.part->child)
            pending.push_back({p.part->child, p.part->next ? p.part->next->ID : p.chainEnd});
    }
    return nextId;
}

// A part's radius is measured from its own origin and bounds its vertices and its children's
// spheres, but not its siblings. With vertices reaching 2 and a child of radius 1.5 placed 3 away,
// it becomes max(2, 3 + 1.5) = 4.5, and squaredRadius 20.25.
void Mesh::computeSize()
{
    const QList<Mesh*> parts = getTree();
    // Children come after their parent in pre-order, so the reverse order sizes them first.
    for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
        Mesh* part = *it;
        float largest = 0.0f;
        for (const Vec3& v : part->vertex)
            largest = std::max(largest, v.x * v.x + v.y * v.y + v.z * v.z);
        part->squaredRadius = largest;
        part->radius = std::sqrt(largest);
        if (!part->child)
            continue;
        for (Mesh* c = part->child; c; c = c->next)
            part->radius = std::max(part->radius, c->pos.norm() + c->radius);
        part->squaredRadius = part->radius * part->radius;
    }
}

void Mesh::computeInfo()
{
    computeSize();
    computeIDs(0);
}

void Mesh::destroy()
{
    geometryChanged();
    deleteAll(std::exchange(child, nullptr));
    deleteAll(std::exchange(next, nullptr));
    vertex.clear();
    normal.clear();
    tcoord.clear();
    index.clear();
    for (uint32_t& id : tex)
        Gpu::current()->destroyTexture(id);
    tex.clear();
    texSource.clear();
    flag = SURFACE_DEFAULT;
    color = rColor = 0xFFFFFFFF;
    name.clear();
    ID = 0;
    emit loaded();
}

void Mesh::deleteMesh(int id)
{
    if (ID == id) {
        Mesh* sibling = std::exchange(next, nullptr);
        if (!sibling) {
            // Nothing of the part stays behind: not its place, animation or program.
            clearModel();
            return;
        }
        // The root object stays the root: it takes its sibling's place.
        // The unit's size is the model's, not the deleted part's.
        const std::optional<UnitBounds> bounds = unitBounds;
        takeContents(*sibling);
        unitBounds = bounds;
        delete sibling;
        return;
    }
    std::vector<Mesh*> pending{this};
    while (!pending.empty()) {
        Mesh* part = pending.back();
        pending.pop_back();
        if (Mesh* c = part->child; c && c->ID == id) {
            part->child = std::exchange(c->next, nullptr);
            delete c;
            return;
        }
        if (Mesh* s = part->next; s && s->ID == id) {
            part->next = std::exchange(s->next, nullptr);
            delete s;
            return;
        }
        if (part->next)
            pending.push_back(part->next);
        if (part->child)
            pending.push_back(part->child);
    }
}

QList<Mesh*> Mesh::getTree()
{
    QList<Mesh*> parts;
    forEachPart(this, [&](Mesh* part) { parts.append(part); });
    return parts;
}

// The result is in the frame of this part's parent. With the root at x = 1, child 1 at 2, child 2
// at 5 and part 3 below it at 1, ID 3 gives 1 + 5 + 1 = 7; part 1 is passed over and adds nothing.
Vec3 Mesh::getPosition(int id)
{
    Vec3 above;
    Mesh* part = this;
    while (part) {
        if (part->ID == id)
            return above + part->pos;
        Mesh* sibling = part->next;
        // An ID below the next sibling's can only be in this part's subtree, so its position is
        // added before going down.
        if (!sibling || id < sibling->ID) {
            if (part->child) {
                above += part->pos;
                part = part->child;
                continue;
            }
            if (!sibling)
                return above;
        }
        part = sibling;
    }
    return above;
}

Mesh* Mesh::getPieceByName(const QString& pieceName)
{
    Mesh* found = nullptr;
    forEachPart(this, [&](Mesh* part) {
        // The first match in walking order wins, since the walk goes on to the end after a find.
        if (!found && part->name.compare(pieceName, Qt::CaseInsensitive) == 0)
            found = part;
    });
    return found;
}

Mesh* Mesh::getPieceByScriptIndex(int scriptPosition)
{
    Mesh* found = nullptr;
    forEachPart(this, [&](Mesh* part) {
        // Passing -1 finds the first part without a script index, as resetScriptIndex() leaves
        // them.
        if (!found && part->scriptIndex == scriptPosition)
            found = part;
    });
    return found;
}

void Mesh::resetScriptData()
{
    forEachPart(this, [](Mesh* part) {
        ScriptState reset;
        reset.scriptIndex = part->scriptIndex;
        part->scriptState() = reset;
    });
}

void Mesh::resetScriptIndex()
{
    forEachPart(this, [](Mesh* part) { part->scriptIndex = -1; });
}

void Mesh::removeTextureSlot(size_t k)
{
    Gpu::current()->destroyTexture(tex[k]);
    tex.erase(tex.begin() + std::ptrdiff_t(k));
    if (k < texSource.size())
        texSource.erase(texSource.begin() + std::ptrdiff_t(k));
}

void Mesh::swapTextureSlots(size_t a, size_t b)
{
    std::swap(tex[a], tex[b]);
    if (std::max(a, b) >= texSource.size())
        texSource.resize(std::max(a, b) + 1);
    std::swap(texSource[a], texSource[b]);
}

bool Mesh::isEmptyModel() const
{
    // A part the user made or named (Create > Empty, a rename, children) is not empty.
    const Mesh fresh;
    return !child && !next && vertex.empty() && index.empty() && tcoord.empty() && tex.empty()
        && name.isEmpty() && pos == fresh.pos && flag == fresh.flag && color == fresh.color
        && rColor == fresh.rColor && vertexProgram.isEmpty() && fragmentProgram.isEmpty()
        && defaultAnimation() == fresh.defaultAnimation() && !unitBounds;
}
