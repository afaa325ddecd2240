#include "occlusioncount.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace Occlusion {

TexelCounter::TexelCounter(int width_, int height_, int threads_)
    : width(width_), height(height_), threads(std::max(threads_, 1)),
      lastView(new std::atomic<int>[size_t(width_) * size_t(height_)]),
      totals(new std::atomic<int>[size_t(width_) * size_t(height_)])
{
    for (size_t t = 0; t < size_t(width) * size_t(height); ++t) {
        lastView[t].store(-1, std::memory_order_relaxed);
        totals[t].store(0, std::memory_order_relaxed);
    }
}

void TexelCounter::count(const uint16_t* frame, size_t pixels, int view)
{
    if (threads == 1) {
        countBand(frame, 0, pixels, view);
        return;
    }
    std::vector<std::thread> bands;
    const size_t band = (pixels + size_t(threads) - 1) / size_t(threads);
    for (size_t first = 0; first < pixels; first += band)
        bands.emplace_back(&TexelCounter::countBand, this, frame, first,
                           std::min(first + band, pixels), view);
    for (std::thread& b : bands)
        b.join();
}

void TexelCounter::countBand(const uint16_t* frame, size_t first, size_t end, int view)
{
    constexpr float unit = 1.0f / 65535.0f;
    for (size_t p = channels * first; p < channels * end; p += channels) {
        if (frame[p + 2] == 0)
            continue;
        const int column = static_cast<int>(float(width) * (float(frame[p]) * unit));
        const int row = static_cast<int>(float(height) * (float(frame[p + 1]) * unit));
        if (column < 0 || column >= width || row < 0 || row >= height)
            continue;
        const size_t texel = size_t(row) * size_t(width) + size_t(column);
        // The first band to see the texel in this view counts it; views never run side by side.
        if (lastView[texel].load(std::memory_order_relaxed) != view
            && lastView[texel].exchange(view, std::memory_order_relaxed) != view)
            totals[texel].fetch_add(1, std::memory_order_relaxed);
    }
}

} // namespace Occlusion
