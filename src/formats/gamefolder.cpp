/*
 * Finds files below a game folder whatever the case of their names. A relative path is tried as
 * written first; failing that, it is walked one component at a time, and the first folder without
 * a match ends the search. Lookups that share a Listings reuse the entries read the first time, so
 * later changes on disk do not show in them.
 */
#include "gamefolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The entry of `folder` named `name` of the kind `filter` selects, exact first, else the first
// in sorted order that matches without regard to case.
QString findEntry(const QString& folder, const QString& name, QDir::Filters filter,
                  bool (QFileInfo::*isKind)() const, GameFolder::Listings* listings)
{
    if (folder.isEmpty() || name.isEmpty())
        return {};
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if ((QFileInfo(exact).*isKind)())
        return exact;
    // On Unix, System also lists pipes, devices and broken links, hence the second check of the
    // kind in the loop.
    const QDir::Filters kinds = filter | QDir::Hidden | QDir::System;
    const QStringList entries =
        listings ? listings->of(folder, kinds) : dir.entryList(kinds, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0
            && (QFileInfo(dir.filePath(entry)).*isKind)())
            return dir.filePath(entry);
    }
    return {};
}

} // namespace

namespace GameFolder {

// The reference holds only until the next call that adds a folder, because the hash may then move
// its values.
const QStringList& Listings::of(const QString& folder, QDir::Filters filter)
{
    // The filter belongs in the key: the files and the subfolders of one folder are separate
    // lists.
    const QString key = QString::number(int(filter)) + QLatin1Char(':') + folder;
    auto found = lists.find(key);
    if (found == lists.end())
        found = lists.insert(key, QDir(folder).entryList(filter, QDir::Name));
    return *found;
}

QString rootOf(const QString& modelPath)
{
    QDir dir = QFileInfo(modelPath).absoluteDir();
    // Tests the model's own folder before going up: "/g/Objects3D/tanks/a.s3o" fails on "tanks",
    // matches "Objects3D" and gives "/g".
    do {
        if (dir.dirName().compare(QLatin1String("objects3d"), Qt::CaseInsensitive) == 0)
            return QFileInfo(dir.absolutePath()).absolutePath();
    } while (dir.cdUp());
    return {};
}

QString findFile(const QString& folder, const QString& relative, Listings* listings)
{
    QStringList parts = QString(relative)
                            .replace(QLatin1Char('\\'), QLatin1Char('/'))
                            .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    if (parts.isEmpty() || folder.isEmpty())
        return {};
    const QString exact = QDir(folder).filePath(parts.join(QLatin1Char('/')));
    if (QFileInfo(exact).isFile())
        return exact;
    const QString fileName = parts.takeLast();
    QString dir = folder;
    for (const QString& part : parts) {
        dir = findFolder(dir, part, listings);
        if (dir.isEmpty())
            return {};
    }
    return findEntry(dir, fileName, QDir::Files, &QFileInfo::isFile, listings);
}

QString findFolder(const QString& folder, const QString& name, Listings* listings)
{
    return findEntry(folder, name, QDir::Dirs | QDir::NoDotAndDotDot, &QFileInfo::isDir, listings);
}

} // namespace GameFolder
