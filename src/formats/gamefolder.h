#pragma once

#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>

// Where a game keeps its files around a model: games put their models in an `objects3d` folder
// (with subfolders of their own) and the textures in a `unittextures` folder beside it. Files
// of games made on Windows are named in any case, so every component is matched exactly first,
// else without regard to case (the first in sorted order, so that the choice does not depend on
// the file system). Only regular files count as files. Safe to call from several threads.
namespace GameFolder {

// The game's root: the parent of the nearest folder named objects3d (any case) at or above the
// model's folder; empty when the model is in no game folder.
QString rootOf(const QString& modelPath);

// The entries of folders, each folder listed once however many lookups are made in it (the
// many texture names of one model). Not to be shared between threads.
class Listings
{
public:
    const QStringList& of(const QString& folder, QDir::Filters filter);

private:
    QHash<QString, QStringList> lists; // by filter and folder
};

// The regular file `relative` ('/' or '\\' separated, subfolders allowed) under `folder`, every
// component matched exactly first, else without regard to case; empty when none. With
// `listings`, the folders are listed through it.
QString findFile(const QString& folder, const QString& relative, Listings* listings = nullptr);

// The subfolder `name` of `folder`, exact first, else in any case; empty when none.
QString findFolder(const QString& folder, const QString& name, Listings* listings = nullptr);

} // namespace GameFolder
