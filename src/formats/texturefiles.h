#pragma once

#include "texturelookup.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

// The texture files of one model being read: every name is looked up by the one rule of
// TextureLookup (regular files only), every file is decoded once, and the parts that name the
// same file get textures of their own that share its picture (until one of them is changed).
class TextureFiles
{
public:
    // `unitTextures`: the textures of a game unit model (S3O), looked for in its unittextures
    // folder too and read by readUnitTextureFile().
    TextureFiles(const QString& modelFolder, bool unitTextures);

    // A new texture of the file that `name` names; 0 (with a debug line) when there is none or
    // it cannot be decoded.
    uint32_t load(const QString& name);
    // The names load() gave no texture for, each once, in the order first asked for; an empty
    // name is not counted.
    QStringList missing() const;

private:
    TextureLookup lookup;
    bool unitTextures;
    QHash<QString, QImage> pictures; // by canonical path
    QStringList notLoaded;           // may hold a name more than once
};
