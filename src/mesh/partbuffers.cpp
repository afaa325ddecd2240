/*
 * Revision 0 matches no part, as geometryRevision starts at 1, so the next drawing refills.
 */
#include "partbuffers.h"

#include "gpu.h"

void PartBuffers::release()
{
    for (uint32_t* id : {&vertices, &normals, &tcoords, &indices})
        if (*id)
            Gpu::current()->destroyBuffer(*id);
    revision = 0;
}
