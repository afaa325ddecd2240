#include "texturelookup.h"

#include "gamefolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The folder a game keeps its unit textures in: `unittextures` (any case) in the game's root,
// or beside the model's folder when the model is in no game folder.
QString unitTextureFolder(const QString& modelFolder)
{
    // The root is asked for a file in the model's folder, so that the folder itself counts.
    QString root = GameFolder::rootOf(QDir(modelFolder).filePath(QStringLiteral(".")));
    if (root.isEmpty())
        root = QDir(modelFolder).filePath(QStringLiteral(".."));
    return GameFolder::findFolder(root, QStringLiteral("unittextures"));
}

} // namespace

QString findTextureFile(const QString& name, const QString& modelFolder, bool unitTextures)
{
    if (name.isEmpty())
        return {};
    const QDir folder(modelFolder);
    const QString given = folder.filePath(name);
    if (isFile(given))
        return given;
    // Models made on Windows name their textures with backslashes, often as ".\name.png".
    QString slashed = name;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (isFile(folder.filePath(slashed)))
        return folder.filePath(slashed);
    const QString fileName = slashed.mid(slashed.lastIndexOf(QLatin1Char('/')) + 1);
    if (fileName.isEmpty())
        return {};
    QString found = GameFolder::findFile(modelFolder, fileName);
    if (!found.isEmpty() || !unitTextures)
        return found;
    const QString textures = unitTextureFolder(modelFolder);
    found = GameFolder::findFile(textures, slashed);
    return found.isEmpty() ? GameFolder::findFile(textures, fileName) : found;
}
