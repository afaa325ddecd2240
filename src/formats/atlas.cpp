/*
 * Packs pictures into rows, trying widths 1, 2, 4 and so on until the height fits. Sizes 64x64,
 * 32x32 and 32x32 take a height of 96 at width 64, which is too much, but a single row at width
 * 128, giving 128x64.
 */
#include "atlas.h"

#include <algorithm>
#include <numeric>

namespace {

// The rows at width `width`: the height they take, or -1 when a picture is wider.
int packRows(const std::vector<QSize>& sizes, const std::vector<size_t>& order, int width,
             std::vector<QPoint>& places)
{
    int x = 0, y = 0, rowHeight = 0;
    for (const size_t k : order) {
        const QSize size = sizes[k];
        if (size.width() > width)
            return -1;
        if (x + size.width() > width) {
            y += rowHeight;
            x = rowHeight = 0;
        }
        places[k] = QPoint(x, y);
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight;
}

} // namespace

std::optional<AtlasLayout> packAtlas(const std::vector<QSize>& sizes, int limit)
{
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorting indices leaves the sizes in place, so `places` keeps the caller's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].height() > sizes[b].height(); });
    AtlasLayout layout;
    layout.places.resize(sizes.size());
    for (int width = 1; width <= limit; width *= 2) {
        // The last width tried may use the full limit as height; stopping there also keeps the
        // doubling from overflowing.
        const bool widest = width > limit / 2;
        const int height = packRows(sizes, order, width, layout.places);
        if (height >= 0 && height <= (widest ? limit : width)) {
            layout.size = QSize(width, std::max(height, 1));
            return layout;
        }
        if (widest)
            break;
    }
    return std::nullopt;
}
