#pragma once

#include <cstdint>

// Packed colours: red << 24 | green << 16 | blue << 8 | alpha.

// Each component times 255, truncated toward zero; NaN counts as 0, the rest is clamped to 0..255.
uint32_t packColor(float red, float green, float blue, float alpha);

// The four components in 0..1 (each byte / 255), in the order red, green, blue, alpha.
void unpackColor(uint32_t color, float rgba[4]);
