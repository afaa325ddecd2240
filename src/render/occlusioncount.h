#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The processor path's counting of an ambient-occlusion bake, without GL.
namespace Occlusion {

// Counts, for each texel of a width x height picture, the views of the model that show it. A view
// is a frame read back as 16-bit RGBA colour codes: red and green the texel's u and v (0 ... 65535
// over 0 ... 1), blue non-zero where the part baked is seen, alpha unused (GL reads four channels
// back fastest). A texel counts once per view however many pixels show it. Threads that share the
// views each count theirs; the totals add up.
class TexelCounter
{
public:
    static constexpr size_t channels = 4;

    TexelCounter(int width, int height);

    // Adds the view `view` (a number no other call gives) of `pixels` pixels.
    void count(const uint16_t* frame, size_t pixels, int view);
    int total(size_t texel) const { return totals[texel]; }

private:
    const int width;
    const int height;
    // Per texel: the last view that showed it, and how many views did.
    std::vector<int> lastView;
    std::vector<int> totals;
};

} // namespace Occlusion
