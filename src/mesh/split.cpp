#include "mesh.h"

#include "adjacency.h"
#include "gpu.h"
#include "triangles.h"

#include <QDebug>
#include <QLoggingCategory>

namespace {

struct Components
{
    std::vector<int> label;                   // per vertex, -1 when in no component
    std::vector<std::vector<uint32_t>> lists; // per component, its vertices in the order reached
};

QString quoted(const char* text)
{
    return QLatin1Char('"') + QLatin1String(text) + QLatin1Char('"');
}

void reportNoTriangle()
{
    // Most vertices of a big part end here: build the line only for a debug channel that is on.
    if (!QLoggingCategory::defaultCategory()->isDebugEnabled())
        return;
    qDebug().noquote() << quoted("error : no triangle found! ( ") << quoted("src\\mesh")
                       << quoted(" l.") << 1955 << quoted(")");
}

// The first unlabelled neighbour a of v, in list order, with a later unlabelled neighbour b of
// v that is also a's neighbour.
bool findSeed(const Adjacency& adj, const std::vector<int>& label, uint32_t v, uint32_t& a,
              uint32_t& b)
{
    for (const uint32_t* i = adj.begin(v); i != adj.end(v); ++i) {
        if (label[*i] != -1)
            continue;
        for (const uint32_t* j = i + 1; j != adj.end(v); ++j) {
            if (label[*j] == -1 && adj.contains(*i, *j)) {
                a = *i;
                b = *j;
                return true;
            }
        }
    }
    return false;
}

Components findComponents(const Adjacency& adj, size_t vertexCount)
{
    Components found;
    found.label.assign(vertexCount, -1);
    std::vector<char> visited(vertexCount, 0);
    std::vector<uint32_t> queue;
    auto enqueue = [&](uint32_t v) { queue.insert(queue.end(), adj.begin(v), adj.end(v)); };

    for (uint32_t v = 0; v < vertexCount; ++v) {
        if (visited[v])
            continue;
        visited[v] = 1;
        uint32_t a = 0, b = 0;
        if (!findSeed(adj, found.label, v, a, b)) {
            reportNoTriangle();
            continue;
        }
        const int c = static_cast<int>(found.lists.size());
        found.label[v] = found.label[a] = found.label[b] = c;
        visited[a] = visited[b] = 1;
        std::vector<uint32_t> list{v, a, b};
        queue.clear();
        enqueue(v);
        enqueue(a);
        enqueue(b);
        for (size_t head = 0; head < queue.size(); ++head) {
            const uint32_t w = queue[head];
            if (found.label[w] == c)
                continue;
            list.push_back(w);
            found.label[w] = c;
            enqueue(w);
        }
        found.lists.push_back(std::move(list));
    }
    return found;
}

// Fills `part` with one component: its vertices in list order, and the triangles whose corners
// it holds, in index order.
void fillComponent(Mesh* part, const Mesh* source, const std::vector<uint32_t>& list,
                   std::vector<uint32_t>&& index)
{
    const bool textured = !source->tcoord.empty();
    std::vector<Vec3> vertex(list.size()), normal(list.size());
    std::vector<float> tcoord(2 * list.size(), 0.0f);
    for (size_t i = 0; i < list.size(); ++i) {
        vertex[i] = source->vertex[list[i]];
        normal[i] = source->normal[list[i]];
        if (textured) {
            tcoord[2 * i] = source->tcoord[2 * size_t(list[i])];
            tcoord[2 * i + 1] = source->tcoord[2 * size_t(list[i]) + 1];
        }
    }
    part->vertex = std::move(vertex);
    part->normal = std::move(normal);
    part->tcoord = std::move(tcoord);
    part->index = std::move(index);
    part->type = MESH_TRIANGLES;
}

// A piece keeps the place, the look and the default animation of the part it was cut from,
// with textures of its own.
void takeLook(Mesh* piece, const Mesh* source)
{
    piece->pos = source->pos;
    piece->defaultAnimation() = source->defaultAnimation();
    piece->flag = source->flag;
    piece->color = source->color;
    piece->rColor = source->rColor;
    piece->vertexProgram = source->vertexProgram;
    piece->fragmentProgram = source->fragmentProgram;
    if (source->shader.loaded)
        piece->shader.loadMemory(piece->vertexProgram, piece->fragmentProgram);
    for (uint32_t texture : source->tex)
        piece->tex.push_back(Gpu::current()->copyTexture(texture));
}

bool hasWholeTriangle(const Mesh* part)
{
    const size_t count = part->vertex.size();
    bool found = false;
    forEachTriangle(part->type, part->index, Winding::Listed,
                    [&](uint32_t a, uint32_t b, uint32_t c) {
                        found = found || (a < count && b < count && c < count);
                    });
    return found;
}

} // namespace

void Mesh::splitComponents()
{
    geometryChanged();
    if (!hasWholeTriangle(this))
        return;
    toTriangles();
    mergeVertices();
    const Components found = findComponents(Adjacency(index, vertex.size()), vertex.size());
    if (found.lists.empty())
        return;

    // Local numbers: a vertex's first place in its component's list.
    std::vector<uint32_t> local(vertex.size(), MESH_RESTART);
    for (const std::vector<uint32_t>& list : found.lists)
        for (size_t i = 0; i < list.size(); ++i)
            if (local[list[i]] == MESH_RESTART)
                local[list[i]] = static_cast<uint32_t>(i);
    std::vector<std::vector<uint32_t>> pieceIndex(found.lists.size());
    for (size_t k = 0; k + 2 < index.size(); k += 3) {
        const int c = found.label[index[k]];
        if (c < 0)
            continue;
        for (size_t j = k; j < k + 3; ++j)
            pieceIndex[c].push_back(local[index[j]]);
    }

    for (size_t c = 1; c < found.lists.size(); ++c) {
        auto* piece = new Mesh;
        piece->name = name + QString::number(c);
        fillComponent(piece, this, found.lists[c], std::move(pieceIndex[c]));
        takeLook(piece, this);
        piece->next = next;
        next = piece;
    }
    name += QLatin1Char('0');
    fillComponent(this, this, found.lists[0], std::move(pieceIndex[0]));
}
