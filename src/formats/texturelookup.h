#pragma once

#include <QString>

// Finds the texture file a model names. Tried in order, the first that exists wins: the name
// as given (relative names against the model's folder); the same with '\' taken as '/'; the
// file name alone (after the last '/' or '\') in the model's folder, compared without regard
// to case; and, when `unitTextures` is set (S3O models), in the game's unit textures folder
// (see GameFolder: `unittextures` in any case, in the root of the game the model is in, else
// beside the model's folder) the name as given, subfolders allowed, then the file name alone,
// both in any case. An empty string when none exists.
QString findTextureFile(const QString& name, const QString& modelFolder, bool unitTextures);
