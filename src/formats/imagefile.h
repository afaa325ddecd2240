#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

// Decodes an image file: ".tga" (any case) with our TGA reader, ".dds" with our DDS decoder,
// everything else with Qt's image readers. A null image when the file cannot be decoded or is
// not a regular file.
QImage readImageFile(const QString& fileName);
// readImageFile() for the textures of game unit models (S3O), as the game engine shows them: it
// turns every DDS picture over when it loads it (its DDS loader flips rows) and uses the other
// formats as they look, and the models are textured for that.
QImage readUnitTextureFile(const QString& fileName);

// A new texture of the current GPU interface made of `picture`, decoded from `fileName`, with
// the settings of file textures; the file is recorded among those of the current model
// (ModelFiles). 0 (with a debug line) for a null picture.
uint32_t createFileTexture(const QImage& picture, const QString& fileName);

// Loads an image file into a new texture by createFileTexture(). Returns 0 (with a debug line)
// when the file is missing, not a regular file or unreadable. A TGA file that the reader
// refuses still gives a texture of its 1 x 1 placeholder image.
uint32_t loadTextureFile(const QString& fileName);
