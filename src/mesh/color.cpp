/*
 * Converts between four float components and one packed 32-bit colour.
 */
#include "color.h"

#include <cmath>

namespace {

uint32_t channel(float value)
{
    const float scaled = value * 255.0f;
    // NaN is caught here because it would fail both range comparisons and reach the cast, whose
    // result is then undefined.
    if (std::isnan(scaled) || scaled <= 0.0f)
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<uint32_t>(scaled);
}

} // namespace

uint32_t packColor(float red, float green, float blue, float alpha)
{
    return channel(red) << 24 | channel(green) << 16 | channel(blue) << 8 | channel(alpha);
}

void unpackColor(uint32_t color, float rgba[4])
{
    for (int i = 0; i < 4; ++i)
        rgba[i] = static_cast<float>((color >> (24 - 8 * i)) & 0xFF) / 255.0f;
}
