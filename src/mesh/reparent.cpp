#include "reparent.h"

#include "mesh.h"
#include "walk.h"

namespace {

// The model's parts indexed by ID, or empty when the IDs are not 0 .. count-1 each used once.
std::vector<Mesh*> partsById(Mesh* root)
{
    std::vector<Mesh*> parts;
    forEachPart(root, [&](Mesh* part) { parts.push_back(part); });
    std::vector<Mesh*> byId(parts.size(), nullptr);
    for (Mesh* part : parts) {
        if (part->ID < 0 || size_t(part->ID) >= byId.size() || byId[part->ID])
            return {};
        byId[part->ID] = part;
    }
    return byId;
}

// Every part once, every parent a part, no part its own ancestor, at least one top-level part.
bool isForestOf(const std::vector<PartPlacement>& placements, size_t count)
{
    if (placements.size() != count)
        return false;
    std::vector<int> parentOf(count, -2);
    bool hasTop = false;
    for (const PartPlacement& p : placements) {
        if (p.id < 0 || size_t(p.id) >= count || parentOf[p.id] != -2)
            return false;
        if (p.parentId < -1 || p.parentId >= int(count) || p.parentId == p.id)
            return false;
        parentOf[p.id] = p.parentId;
        hasTop = hasTop || p.parentId == -1;
    }
    // Follow each part's ancestors until a part already known to reach the top; meeting a part
    // of the current path again is a cycle. Every part is put on a path once.
    enum : char
    {
        Unseen,
        OnPath,
        ReachesTop
    };
    std::vector<char> state(count, Unseen);
    std::vector<int> path;
    for (size_t start = 0; start < count; ++start) {
        int at = int(start);
        while (at != -1 && state[at] == Unseen) {
            state[at] = OnPath;
            path.push_back(at);
            at = parentOf[at];
        }
        if (at != -1 && state[at] == OnPath)
            return false;
        for (int id : path)
            state[id] = ReachesTop;
        path.clear();
    }
    return hasTop;
}

// Each part's position in model space, indexed by ID.
std::vector<Vec3> modelPositions(Mesh* root, size_t count)
{
    std::vector<Vec3> placed(count);
    struct Pending
    {
        Mesh* part;
        Vec3 origin;
    };
    std::vector<Pending> pending{{root, Vec3()}};
    while (!pending.empty()) {
        const Pending p = pending.back();
        pending.pop_back();
        placed[p.part->ID] = p.origin + p.part->pos;
        if (p.part->next)
            pending.push_back({p.part->next, p.origin});
        if (p.part->child)
            pending.push_back({p.part->child, placed[p.part->ID]});
    }
    return placed;
}

} // namespace

Mesh* reparentParts(Mesh* root, const std::vector<PartPlacement>& placements)
{
    const std::vector<Mesh*> byId = partsById(root);
    if (byId.empty() || !isForestOf(placements, byId.size()))
        return nullptr;
    const std::vector<Vec3> placed = modelPositions(root, byId.size());

    for (Mesh* part : byId)
        part->child = part->next = nullptr;
    std::vector<Mesh*> lastChild(byId.size(), nullptr);
    Mesh* newRoot = nullptr;
    Mesh* lastTop = nullptr;
    for (const PartPlacement& p : placements) {
        Mesh* part = byId[p.id];
        if (p.parentId < 0) {
            part->pos = placed[p.id];
            (lastTop ? lastTop->next : newRoot) = part;
            lastTop = part;
            continue;
        }
        Mesh* parent = byId[p.parentId];
        part->pos = placed[p.id] - placed[p.parentId];
        (lastChild[p.parentId] ? lastChild[p.parentId]->next : parent->child) = part;
        lastChild[p.parentId] = part;
    }
    newRoot->computeInfo();
    return newRoot;
}
