#include "triangledrawer.h"

#include "mesh/mesh.h"

#include <QOpenGLFunctions_2_1>

namespace {

bool indicesFit(const Mesh& part)
{
    const uint32_t count = static_cast<uint32_t>(part.vertex.size());
    for (uint32_t i : part.index)
        if (i >= count && !(i == MESH_RESTART && part.type == MESH_TRIANGLE_STRIP))
            return false;
    return true;
}

} // namespace

void TriangleDrawer::draw(QOpenGLFunctions_2_1* gl, const Mesh& part)
{
    if (!indicesFit(part))
        return;
    const std::vector<uint32_t>& index = part.index;
    if (part.type != MESH_TRIANGLE_STRIP) {
        gl->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(index.size()), GL_UNSIGNED_INT,
                           index.data());
        return;
    }
    for (int parity = 0; parity < 2; ++parity) {
        offsets[parity].clear();
        counts[parity].clear();
    }
    const size_t n = index.size();
    for (size_t k = 0; k < n;) {
        if (index[k] == MESH_RESTART) {
            ++k;
            continue;
        }
        size_t end = k;
        while (end < n && index[end] != MESH_RESTART)
            ++end;
        if (end - k >= 3) {
            offsets[k & 1].push_back(index.data() + k);
            counts[k & 1].push_back(static_cast<int>(end - k));
        }
        k = end;
    }
    for (int parity = 0; parity < 2; ++parity) {
        if (counts[parity].empty())
            continue;
        gl->glFrontFace(parity ? GL_CW : GL_CCW);
        gl->glMultiDrawElements(GL_TRIANGLE_STRIP, counts[parity].data(), GL_UNSIGNED_INT,
                                offsets[parity].data(),
                                static_cast<GLsizei>(counts[parity].size()));
    }
    gl->glFrontFace(GL_CCW);
}
