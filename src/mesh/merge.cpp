#include "mesh.h"

#include "walk.h"

#include <QHash>

namespace {

// Appends a part's triangles, as independent corners moved by `offset`, to `into`.
void appendCorners(Mesh* into, Mesh* part, const Vec3& offset)
{
    Mesh corners;
    corners.vertex = part->vertex;
    corners.index = part->index;
    corners.type = part->type;
    corners.toTriangles();
    const auto base = static_cast<uint32_t>(into->vertex.size());
    for (const Vec3& v : corners.vertex)
        into->vertex.push_back(v + offset);
    for (uint32_t i : corners.index)
        into->index.push_back(i + base);
}

// For each part of the model, the link that points at it (a parent's `child` or a sibling's
// `next`); the root has none.
QHash<Mesh*, Mesh**> linksOfModel()
{
    QHash<Mesh*, Mesh**> links;
    forEachPart(Mesh::instance(), [&](Mesh* part) {
        if (part->child)
            links.insert(part->child, &part->child);
        if (part->next)
            links.insert(part->next, &part->next);
    });
    return links;
}

// Takes `part` out of its sibling chain; the root's place goes to the next top-level part.
void unlink(Mesh* part, QHash<Mesh*, Mesh**>& links)
{
    Mesh* following = std::exchange(part->next, nullptr);
    Mesh** link = links.take(part);
    if (link)
        *link = following;
    else if (part == Mesh::instance())
        Mesh::setInstance(following);
    if (following) {
        if (link)
            links.insert(following, link);
        else
            links.remove(following);
    }
}

// Moves the children of `from` to `to`, each moved by `offset`: after `to`'s first child when
// it has children, else as its children.
void adoptChildren(Mesh* to, Mesh* from, const Vec3& offset, QHash<Mesh*, Mesh**>& links)
{
    Mesh* first = std::exchange(from->child, nullptr);
    if (!first)
        return;
    Mesh* last = first;
    for (Mesh* c = first; c; c = c->next) {
        c->pos += offset;
        last = c;
    }
    Mesh** after = to->child ? &to->child->next : &to->child;
    last->next = *after;
    if (last->next)
        links.insert(last->next, &last->next);
    *after = first;
    links.insert(first, after);
}

} // namespace

Mesh* Mesh::mergeTree()
{
    auto* merged = new Mesh;
    merged->name = name;
    merged->flag = flag;
    merged->color = color;
    merged->rColor = rColor;
    merged->radius = radius;
    merged->squaredRadius = squaredRadius;
    // The program moves: this part no longer names it, so deleting this part cannot free it.
    merged->shader = std::move(shader);
    merged->fragmentProgram = fragmentProgram;
    merged->vertexProgram = vertexProgram;
    merged->ID = ID;
    merged->nbSubObj = nbSubObj;

    // The parts in the order their geometry is gathered: a part, then the rest of its chain,
    // then the subtrees of the chain's parts from the last to the first; each with the sum of
    // the positions above it.
    struct Pending
    {
        Mesh* part;
        Vec3 frame;
    };
    std::vector<Pending> pending{{this, Vec3()}};
    while (!pending.empty()) {
        const Pending p = pending.back();
        pending.pop_back();
        const Vec3 own = p.frame + p.part->pos;
        appendCorners(merged, p.part, own);
        if (p.part->child)
            pending.push_back({p.part->child, own});
        if (p.part->next)
            pending.push_back({p.part->next, p.frame});
    }
    merged->computeNormals();
    return merged;
}

int Mesh::getParentID(int id)
{
    if (ID == id)
        return -1;
    int parent = -1;
    Mesh* part = this;
    for (;;) {
        Mesh* following = part->next;
        if ((!following || id < following->ID) && part->child) {
            parent = part->ID;
            part = part->child;
            if (part->ID == id)
                return parent;
            continue;
        }
        if (!following)
            return -2;
        if (following->ID == id)
            return parent;
        part = following;
    }
}

Mesh* Mesh::mergeParts(QList<Mesh*> parts)
{
    if (parts.isEmpty())
        return nullptr;
    Mesh* target = parts.takeFirst();
    target->toTriangles();
    const Vec3 origin = target->pos;
    QHash<Mesh*, Mesh**> links = linksOfModel();
    while (!parts.isEmpty()) {
        Mesh* source = parts.takeLast();
        source->toTriangles();
        const Vec3 offset = source->pos - origin;
        const size_t base = target->vertex.size();
        target->tcoord.resize(2 * (base + source->vertex.size()), 0.0f);
        std::copy(source->tcoord.begin(), source->tcoord.end(), target->tcoord.begin() + 2 * base);
        for (const Vec3& v : source->vertex)
            target->vertex.push_back(v + offset);
        for (uint32_t i : source->index)
            target->index.push_back(i + static_cast<uint32_t>(base));
        adoptChildren(target, source, offset, links);
        unlink(source, links);
        delete source;
    }
    target->computeNormals();
    return target;
}
