#include "texturelookup.h"

#include "gamefolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

TextureLookup::TextureLookup(const QString& folder, bool unitFolder)
    : modelFolder(folder), unitTextures(unitFolder)
{}

QString TextureLookup::find(const QString& name)
{
    auto known = found.find(name);
    if (known == found.end())
        known = found.insert(name, search(name));
    return *known;
}

// The folder a game keeps its unit textures in: `unittextures` (any case) in the game's root,
// or beside the model's folder when the model is in no game folder.
const QString& TextureLookup::unitTextureFolder()
{
    if (!unitFolderKnown) {
        // The root is asked for a file in the model's folder, so that the folder itself counts.
        QString root = GameFolder::rootOf(QDir(modelFolder).filePath(QStringLiteral(".")));
        if (root.isEmpty())
            root = QDir(modelFolder).filePath(QStringLiteral(".."));
        unitFolder = GameFolder::findFolder(root, QStringLiteral("unittextures"), &listings);
        unitFolderKnown = true;
    }
    return unitFolder;
}

QString TextureLookup::search(const QString& name)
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
    QString result = GameFolder::findFile(modelFolder, fileName, &listings);
    if (!result.isEmpty() || !unitTextures)
        return result;
    const QString& textures = unitTextureFolder();
    result = GameFolder::findFile(textures, slashed, &listings);
    return result.isEmpty() ? GameFolder::findFile(textures, fileName, &listings) : result;
}

QString findTextureFile(const QString& name, const QString& modelFolder, bool unitTextures)
{
    return TextureLookup(modelFolder, unitTextures).find(name);
}
