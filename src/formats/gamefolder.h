#pragma once

#include <QString>

// Where a game keeps its files around a model: games put their models in an `objects3d` folder
// (with subfolders of their own) and the textures in a `unittextures` folder beside it. Files
// of games made on Windows are named in any case, so every component is matched exactly first,
// else without regard to case (the first in sorted order, so that the choice does not depend on
// the file system). Only regular files count as files. Safe to call from several threads.
namespace GameFolder {

// The game's root: the parent of the nearest folder named objects3d (any case) at or above the
// model's folder; empty when the model is in no game folder.
QString rootOf(const QString& modelPath);

// The regular file `relative` ('/' or '\\' separated, subfolders allowed) under `folder`, every
// component matched exactly first, else without regard to case; empty when none.
QString findFile(const QString& folder, const QString& relative);

// The subfolder `name` of `folder`, exact first, else in any case; empty when none.
QString findFolder(const QString& folder, const QString& name);

} // namespace GameFolder
