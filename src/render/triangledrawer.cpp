/*
 * Turns a part's index list into GL draws that skip triangles with a corner naming no vertex.
 * Lists are filtered by triples; strips are cut into pieces grouped by the parity of their first
 * entry, with one multi-draw per group. draw() works this out on each call from client memory,
 * while fillIndexBuffer() does it once and stores the counts and byte offsets that drawBuffered()
 * reads. It must therefore run before drawBuffered(), and again after the indices, the type or the
 * vertex count change.
 */
#include "triangledrawer.h"

#include "mesh/gpu.h"
#include "mesh/mesh.h"

#include <QOpenGLFunctions_2_1>

#include <algorithm>

namespace {

bool isCorner(uint32_t i, const Mesh& part)
{
    // A strip's restart values fail this test like other indices past the end, so they need no
    // check of their own.
    return i < part.vertex.size();
}

bool indicesFit(const Mesh& part)
{
    return std::all_of(part.index.begin(), part.index.end(),
                       [&](uint32_t i) { return isCorner(i, part); });
}

// The triangles of a list whose three corners are vertices: the list itself when all are.
const std::vector<uint32_t>& wholeTriangles(const Mesh& part, std::vector<uint32_t>& kept)
{
    // The result refers either to the part's own list, uncopied, or to `kept`, so both must
    // outlive its use.
    if (indicesFit(part))
        return part.index;
    kept.clear();
    const std::vector<uint32_t>& index = part.index;
    // Leftover entries short of a triple are dropped. With 4 vertices, {0,1,2, 2,9,3, 0,2,3} keeps
    // {0,1,2, 0,2,3}.
    for (size_t k = 0; k + 2 < index.size(); k += 3)
        if (isCorner(index[k], part) && isCorner(index[k + 1], part)
            && isCorner(index[k + 2], part))
            kept.insert(kept.end(), index.begin() + k, index.begin() + k + 3);
    return kept;
}

// Calls visit(first entry, entry count) for each piece of at least one triangle between the
// entries of a strip that name no vertex.
template <class Visit>
void forEachStripPiece(const Mesh& part, Visit&& visit)
{
    // With 5 vertices and R a restart value, {0,1,2,R,2,3,R,1,2,3,4} gives visit(0, 3) and
    // visit(7, 4); the pair 2,3 is too short.
    const std::vector<uint32_t>& index = part.index;
    const size_t n = index.size();
    for (size_t k = 0; k < n;) {
        if (!isCorner(index[k], part)) {
            ++k;
            continue;
        }
        size_t end = k;
        while (end < n && isCorner(index[end], part))
            ++end;
        if (end - k >= 3)
            visit(k, end - k);
        k = end;
    }
}

template <class Offset>
void drawStripPieces(QOpenGLFunctions_2_1* gl, const std::vector<Offset>* starts,
                     const std::vector<int32_t>* counts)
{
    for (int parity = 0; parity < 2; ++parity) {
        if (counts[parity].empty())
            continue;
        gl->glFrontFace(parity ? GL_CW : GL_CCW);
        // An Offset is a client address from draw() and a byte offset into the bound buffer from
        // drawBuffered(). GL reads both through one array of pointers, so Offset must be as wide
        // as a pointer.
        gl->glMultiDrawElements(GL_TRIANGLE_STRIP, counts[parity].data(), GL_UNSIGNED_INT,
                                reinterpret_cast<const void* const*>(starts[parity].data()),
                                static_cast<GLsizei>(counts[parity].size()));
    }
    gl->glFrontFace(GL_CCW);
}

} // namespace

void TriangleDrawer::draw(QOpenGLFunctions_2_1* gl, const Mesh& part)
{
    if (part.type != MESH_TRIANGLE_STRIP) {
        const std::vector<uint32_t>& drawn = wholeTriangles(part, kept);
        gl->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(drawn.size()), GL_UNSIGNED_INT,
                           drawn.data());
        return;
    }
    for (int parity = 0; parity < 2; ++parity) {
        offsets[parity].clear();
        counts[parity].clear();
    }
    forEachStripPiece(part, [&](size_t first, size_t count) {
        // A piece starting at entry 7 goes to group 1 and is drawn with clockwise front faces.
        offsets[first & 1].push_back(part.index.data() + first);
        counts[first & 1].push_back(static_cast<int>(count));
    });
    drawStripPieces(gl, offsets, counts);
}

void TriangleDrawer::drawBuffered(QOpenGLFunctions_2_1* gl, const Mesh& part)
{
    const PartBuffers& b = part.buffers;
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    if (part.type != MESH_TRIANGLE_STRIP)
        gl->glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(part.vertex.size() - 1),
                                b.listCount, GL_UNSIGNED_INT, nullptr);
    else
        drawStripPieces(gl, b.stripStarts, b.stripCounts);
    // draw() passes client addresses, which GL would take as buffer offsets if this binding
    // stayed.
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void TriangleDrawer::fillIndexBuffer(Mesh& part)
{
    PartBuffers& b = part.buffers;
    for (int parity = 0; parity < 2; ++parity) {
        b.stripStarts[parity].clear();
        b.stripCounts[parity].clear();
    }
    b.listCount = 0;
    const std::vector<uint32_t>* uploaded = &part.index;
    // Declared out here because `uploaded` may point to it until the upload below.
    std::vector<uint32_t> kept;
    if (part.type != MESH_TRIANGLE_STRIP) {
        uploaded = &wholeTriangles(part, kept);
        b.listCount = static_cast<int32_t>(uploaded->size());
    } else {
        // The strip goes up whole; its pieces are drawn from their offsets in it.
        forEachStripPiece(part, [&](size_t first, size_t count) {
            // In bytes: a piece starting at entry 7 starts at byte 28.
            b.stripStarts[first & 1].push_back(first * sizeof(uint32_t));
            b.stripCounts[first & 1].push_back(static_cast<int32_t>(count));
        });
    }
    Gpu::current()->fillBuffer(b.indices, Gpu::BufferKind::Indices, uploaded->data(),
                               uploaded->size() * sizeof(uint32_t));
}
