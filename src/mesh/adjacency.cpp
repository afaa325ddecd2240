/*
 * Builds the neighbour lists in one flat array: counts the entries per vertex, turns the counts
 * into offsets, fills the lists, then sorts and compacts them, which the binary search relies on.
 */
#include "adjacency.h"

#include <algorithm>

Adjacency::Adjacency(const std::vector<uint32_t>& index, size_t vertexCount)
    : offset(vertexCount + 1, 0)
{
    const size_t whole = index.size() / 3 * 3;
    // Counting one slot up makes the running sum leave each list's start in offset[v]: one
    // triangle 0 1 2 over three vertices gives 0 2 2 2, then 0 2 4 6.
    for (size_t k = 0; k < whole; ++k)
        offset[index[k] + 1] += 2;
    for (size_t v = 0; v < vertexCount; ++v)
        offset[v + 1] += offset[v];

    std::vector<size_t> fill(offset.begin(), offset.end() - 1);
    neighbours.resize(offset[vertexCount]);
    for (size_t k = 0; k < whole; k += 3) {
        const uint32_t t[3] = {index[k], index[k + 1], index[k + 2]};
        for (int c = 0; c < 3; ++c) {
            neighbours[fill[t[c]]++] = t[(c + 1) % 3];
            neighbours[fill[t[c]]++] = t[(c + 2) % 3];
        }
    }

    // Sort each list, drop its repeats and close the gaps in place.
    size_t out = 0;
    // List v is read before offset[v + 1] is rewritten, and `out` never passes a list's old start,
    // so no unread entry is overwritten.
    for (size_t v = 0; v < vertexCount; ++v) {
        const auto first = neighbours.begin() + offset[v];
        const auto last = neighbours.begin() + offset[v + 1];
        std::sort(first, last);
        const auto unique = std::unique(first, last);
        offset[v] = out;
        out = std::move(first, unique, neighbours.begin() + out) - neighbours.begin();
    }
    offset[vertexCount] = out;
    neighbours.resize(out);
}

bool Adjacency::contains(uint32_t v, uint32_t w) const
{
    return std::binary_search(begin(v), end(v), w);
}
