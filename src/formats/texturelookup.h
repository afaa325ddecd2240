#pragma once

#include "gamefolder.h"

#include <QHash>
#include <QString>

// Finds the texture files that one model names. Tried in order, the first that exists wins: the
// name as given (relative names against the model's folder); the same with '\' taken as '/';
// the file name alone (after the last '/' or '\') in the model's folder, compared without regard
// to case; and, when `unitTextures` is set (S3O models), in the game's unit textures folder (see
// GameFolder: `unittextures` in any case, in the root of the game the model is in, else beside
// the model's folder) the name as given, subfolders allowed, then the file name alone, both in
// any case. Only regular files are found. Each name is looked for once, however often the model
// names it, and each folder listed once.
class TextureLookup
{
public:
    TextureLookup(const QString& modelFolder, bool unitTextures);

    // The path of the file, or an empty string when none exists.
    QString find(const QString& name);

private:
    QString search(const QString& name);
    const QString& unitTextureFolder();

    QString modelFolder;
    bool unitTextures;
    bool unitFolderKnown = false;
    QString unitFolder;
    QHash<QString, QString> found; // name -> path, empty when none
    GameFolder::Listings listings;
};

// One name looked up once.
QString findTextureFile(const QString& name, const QString& modelFolder, bool unitTextures);
