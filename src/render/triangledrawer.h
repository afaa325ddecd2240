#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Mesh;
class QOpenGLFunctions_2_1;

// Draws a part's index list, a triangle list whole, a strip as its pieces between restart
// values. A triangle with a corner that names no vertex (or the restart value in a list, which
// the weld writes for such entries) is left out, and only it, as picking leaves it out.
//
// The model takes triangle k of a strip with the winding of the whole strip's parity of k
// (strips read with doubled restarts rely on it), while GL starts counting afresh at each piece:
// pieces that start at an odd index are therefore drawn with the front face turned round.
class TriangleDrawer
{
public:
    // From the client arrays the caller has set up.
    void draw(QOpenGLFunctions_2_1* gl, const Mesh& part);
    // From the index buffer of the part's buffers (PartBuffers), bound here.
    static void drawBuffered(QOpenGLFunctions_2_1* gl, const Mesh& part);
    // Fills the part's index buffer, and what drawBuffered() needs to know of it.
    static void fillIndexBuffer(Mesh& part);

private:
    // Strip pieces, grouped by the parity of their first index.
    std::vector<const void*> offsets[2];
    std::vector<int> counts[2];
    // The whole triangles of a list that names missing vertices.
    std::vector<uint32_t> kept;
};
