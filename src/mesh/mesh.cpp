#include "mesh.h"

namespace {

Mesh* root = nullptr;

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
    root = newRoot;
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
    animFlags = fresh.animFlags;
    angle0 = fresh.angle0;
    angle1 = fresh.angle1;
    angleW = fresh.angleW;
    translate0 = fresh.translate0;
    translate1 = fresh.translate1;
    translateW = fresh.translateW;
    radius = squaredRadius = 0.0f;
    nbSubObj = 0;
    for (AxisAnimation& a : axis)
        a = AxisAnimation();
    explodeTime = 0.0f;
    scriptFlags = 0;
    explodeFlags = 0;
    scriptIndex = -1;
}
