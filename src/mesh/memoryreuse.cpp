#include "memoryreuse.h"

#include <cstdlib> // defines __GLIBC__ with the GNU C library

#ifdef __GLIBC__
#include <malloc.h>
#endif

void reuseFreedMemory()
{
#ifdef __GLIBC__
    // Large blocks would otherwise be mapped on their own and unmapped when freed (above 32 MiB
    // always); from the heap, a freed block serves the next allocation with its pages in place.
    mallopt(M_MMAP_MAX, 0);
    // Nor is the free end of the heap given back.
    mallopt(M_TRIM_THRESHOLD, -1);
#endif
}
