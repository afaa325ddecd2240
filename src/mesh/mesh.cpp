/*
 * Holds each thread's model root and replaces or resets the contents of a part while the object
 * keeps its address. Both takeContents() and clearModel() start with destroy() and then deal with
 * the fields it leaves alone.
 */
#include "mesh.h"

#include <QSignalBlocker>

#include <utility>

namespace {

// Each thread has a current model of its own: the converter reads files side by side.
thread_local Mesh* root = nullptr;

} // namespace

Mesh::Mesh() = default;

Mesh::~Mesh()
{
    if (this != root)
        destroy();
    shader.destroy();
}

Mesh* Mesh::instance()
{
    if (!root)
        root = new Mesh;
    return root;
}

void Mesh::setInstance(Mesh* newRoot)
{
    // The former root is neither deleted nor changed; it stays with whoever holds it.
    root = newRoot;
}

void Mesh::takeContents(Mesh& source)
{
    if (&source == this)
        return;
    const Mesh fresh;
    // Each field is taken, the source getting the value of a new part.
    auto take = [](auto& into, auto& from, const auto& initial) {
        into = std::exchange(from, initial);
    };
    // destroy() emits loaded(); blocking signals until the return keeps listeners from seeing a
    // half-moved part.
    const QSignalBlocker quiet(this);
    // Must come before the fields are taken, or it would delete the children, siblings and
    // textures just received.
    destroy();
    take(name, source.name, fresh.name);
    take(pos, source.pos, fresh.pos);
    // Nulling the source's links leaves each subtree with one owner, so deleting the source cannot
    // free it.
    take(child, source.child, nullptr);
    take(next, source.next, nullptr);
    take(vertex, source.vertex, fresh.vertex);
    take(normal, source.normal, fresh.normal);
    take(index, source.index, fresh.index);
    take(tex, source.tex, fresh.tex);
    take(texSource, source.texSource, fresh.texSource);
    take(tcoord, source.tcoord, fresh.tcoord);
    take(type, source.type, fresh.type);
    take(flag, source.flag, fresh.flag);
    take(color, source.color, fresh.color);
    take(rColor, source.rColor, fresh.rColor);
    take(radius, source.radius, fresh.radius);
    take(squaredRadius, source.squaredRadius, fresh.squaredRadius);
    shader = std::move(source.shader);
    take(fragmentProgram, source.fragmentProgram, fresh.fragmentProgram);
    take(vertexProgram, source.vertexProgram, fresh.vertexProgram);
    take(ID, source.ID, fresh.ID);
    take(nbSubObj, source.nbSubObj, fresh.nbSubObj);
    take(defaultAnimation(), source.defaultAnimation(), fresh.defaultAnimation());
    take(scriptState(), source.scriptState(), fresh.scriptState());
    take(unitBounds, source.unitBounds, fresh.unitBounds);
    // The revision and `buffers` stay with their own objects. Each side counts on from its own
    // number, since a revision copied across could match buffers filled from other arrays.
    geometryChanged();
    source.geometryChanged();
}

void Mesh::clearModel()
{
    destroy();
    const Mesh fresh;
    pos = fresh.pos;
    type = fresh.type;
    shader.destroy();
    fragmentProgram.clear();
    vertexProgram.clear();
    defaultAnimation() = fresh.defaultAnimation();
    radius = squaredRadius = 0.0f;
    nbSubObj = 0;
    scriptState() = fresh.scriptState();
    unitBounds.reset();
}
