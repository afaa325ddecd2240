#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// The processor path's counting of an ambient-occlusion bake, without GL.
namespace Occlusion {

// Counts, for each texel of a width x height picture, the views of the model that show it. A view
// is a frame read back as 16-bit RGBA colour codes: red and green the texel's u and v (0 ... 65535
// over 0 ... 1), blue non-zero where the part baked is seen, alpha unused (GL reads four channels
// back fastest). A texel counts once per view however many pixels show it. Each frame is split in
// bands over `threads` threads; the totals do not depend on how many.
class TexelCounter
{
public:
    static constexpr size_t channels = 4;

    TexelCounter(int width, int height, int threads);

    // Adds the view `view` (numbers that grow from one call to the next) of `pixels` pixels.
    void count(const uint16_t* frame, size_t pixels, int view);
    int total(size_t texel) const { return totals[texel].load(std::memory_order_relaxed); }

private:
    void countBand(const uint16_t* frame, size_t first, size_t end, int view);

    const int width;
    const int height;
    const int threads;
    // Per texel: the last view that showed it, and how many views did.
    std::unique_ptr<std::atomic<int>[]> lastView;
    std::unique_ptr<std::atomic<int>[]> totals;
};

} // namespace Occlusion
