#include "texturelookup.h"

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

// The file of `folder` named `fileName` in any case; an exact match wins over the others, which
// are taken in sorted order so that the choice does not depend on the file system.
QString TextureLookup::findInFolder(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    if (isFile(dir.filePath(fileName)))
        return dir.filePath(fileName);
    auto listing = listings.find(folder);
    if (listing == listings.end()) {
        listing = listings.insert(folder, {});
        const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& entry : entries) {
            const QString folded = entry.toCaseFolded();
            if (!listing->contains(folded))
                listing->insert(folded, entry);
        }
    }
    const QString entry = listing->value(fileName.toCaseFolded());
    return entry.isEmpty() ? QString() : dir.filePath(entry);
}

QString TextureLookup::find(const QString& name)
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
    QString found = findInFolder(modelFolder, fileName);
    if (found.isEmpty() && unitTextures)
        found = findInFolder(folder.filePath(QStringLiteral("../unittextures")), fileName);
    return found;
}

QString findTextureFile(const QString& name, const QString& modelFolder, bool unitTextures)
{
    return TextureLookup(modelFolder, unitTextures).find(name);
}
