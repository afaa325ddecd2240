#pragma once

#include "../mesh/mesh.h"

// The surface of every part of a game unit model: lit, smooth and with the root's textures.
constexpr uint32_t UNIT_PART_FLAGS =
    SURFACE_DEFINED | SURFACE_LIGHTED | SURFACE_TEXTURED | SURFACE_GOURAUD | SURFACE_SHARE_TEXTURES;

// Gives every part our program that draws a unit's textures as the game does (the second
// texture holds extra channels, not a picture), when both of the root's textures loaded and the
// program's files are in the data folder. The user can switch it off or edit it.
void giveUnitProgram(Mesh& root);
