#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

// Decodes an image file: ".tga" (any case) with our TGA reader, ".dds" with our DDS decoder,
// everything else with Qt's image readers. A null image when the file cannot be decoded.
QImage readImageFile(const QString& fileName);

// Loads an image file into a new texture of the current GPU interface, with the settings of
// file textures, and records it among the files of the current model (ModelFiles). Returns 0 (with
// a debug line) when the file is missing or unreadable. A TGA file that the reader refuses still
// gives a texture of its 1 x 1 placeholder image.
uint32_t loadTextureFile(const QString& fileName);
// loadTextureFile() for the textures of game unit models (S3O), as the game engine shows them:
// it turns every DDS picture over when it loads it (its DDS loader flips rows) and uses the
// other formats as they look, and the models are textured for that.
uint32_t loadUnitTextureFile(const QString& fileName);
