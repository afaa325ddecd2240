/*
 * Turns texture names into textures: a name is resolved to a path, its decoded picture is cached,
 * and a name that fails at either step is noted for missing().
 */
#include "texturefiles.h"

#include "imagefile.h"

#include <QDebug>
#include <QFileInfo>

TextureFiles::TextureFiles(const QString& modelFolder, bool unitFolder)
    : lookup(modelFolder, unitFolder), unitTextures(unitFolder)
{}

uint32_t TextureFiles::load(const QString& name)
{
    const QString path = lookup.find(name);
    if (path.isEmpty()) {
        qDebug() << "file not found: " << name;
        if (!name.isEmpty())
            notLoaded.append(name);
        return 0;
    }
    // Different names can lead to one file, so the cache is keyed by the resolved path, not the
    // name.
    const QString key = QFileInfo(path).canonicalFilePath();
    auto picture = pictures.find(key);
    if (picture == pictures.end())
        picture =
            pictures.insert(key, unitTextures ? readUnitTextureFile(path) : readImageFile(path));
    const uint32_t id = createFileTexture(*picture, path);
    if (id == 0)
        notLoaded.append(name);
    return id;
}

QStringList TextureFiles::missing() const
{
    QStringList names = notLoaded;
    names.removeDuplicates();
    return names;
}
