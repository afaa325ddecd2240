#include "triangledrawer.h"

#include "mesh/mesh.h"

#include <QOpenGLFunctions_2_1>

#include <algorithm>

namespace {

bool isCorner(uint32_t i, const Mesh& part)
{
    return i < part.vertex.size();
}

bool indicesFit(const Mesh& part)
{
    return std::all_of(part.index.begin(), part.index.end(),
                       [&](uint32_t i) { return isCorner(i, part); });
}

// The triangles of a list whose three corners are vertices.
const std::vector<uint32_t>& wholeTriangles(const Mesh& part, std::vector<uint32_t>& kept)
{
    kept.clear();
    const std::vector<uint32_t>& index = part.index;
    for (size_t k = 0; k + 2 < index.size(); k += 3)
        if (isCorner(index[k], part) && isCorner(index[k + 1], part)
            && isCorner(index[k + 2], part))
            kept.insert(kept.end(), index.begin() + k, index.begin() + k + 3);
    return kept;
}

} // namespace

void TriangleDrawer::draw(QOpenGLFunctions_2_1* gl, const Mesh& part)
{
    const std::vector<uint32_t>& index = part.index;
    if (part.type != MESH_TRIANGLE_STRIP) {
        const std::vector<uint32_t>& drawn = indicesFit(part) ? index : wholeTriangles(part, kept);
        gl->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(drawn.size()), GL_UNSIGNED_INT,
                           drawn.data());
        return;
    }
    // The pieces between entries that name no vertex.
    for (int parity = 0; parity < 2; ++parity) {
        offsets[parity].clear();
        counts[parity].clear();
    }
    const size_t n = index.size();
    for (size_t k = 0; k < n;) {
        if (!isCorner(index[k], part)) {
            ++k;
            continue;
        }
        size_t end = k;
        while (end < n && isCorner(index[end], part))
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
