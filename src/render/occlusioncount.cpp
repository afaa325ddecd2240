/*
 * Turns rendered views back into tallies per texel: a pixel's colour is decoded to the texel it
 * shows, whose total goes up at most once per call.
 */
#include "occlusioncount.h"

namespace Occlusion {

TexelCounter::TexelCounter(int width_, int height_)
    : width(width_), height(height_), lastView(size_t(width_) * size_t(height_), -1),
      totals(size_t(width_) * size_t(height_), 0)
{}

void TexelCounter::count(const uint16_t* frame, size_t pixels, int view)
{
    constexpr float unit = 1.0f / 65535.0f;
    for (size_t p = 0; p < channels * pixels; p += channels) {
        if (frame[p + 2] == 0)
            continue;
        // Code 32768 at width 256 gives column 128; code 65535 gives 256, one past the last
        // column, and is dropped by the range check.
        const int column = static_cast<int>(float(width) * (float(frame[p]) * unit));
        const int row = static_cast<int>(float(height) * (float(frame[p + 1]) * unit));
        if (column < 0 || column >= width || row < 0 || row >= height)
            continue;
        const size_t texel = size_t(row) * size_t(width) + size_t(column);
        if (lastView[texel] != view) {
            lastView[texel] = view;
            ++totals[texel];
        }
    }
}

} // namespace Occlusion
