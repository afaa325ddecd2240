/*
 * Decodes picture files and turns them into textures. The extension picks the TGA or DDS decoder
 * and Qt reads the rest; a decoded picture then goes to the current GPU interface, and its file
 * joins the record of the current model.
 */
#include "imagefile.h"

#include "dds.h"
#include "modelfiles.h"
#include "regularfile.h"
#include "tga.h"

#include "../mesh/gpu.h"

#include <QDebug>
#include <QFileInfo>

namespace {

bool isDDS(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".dds"), Qt::CaseInsensitive);
}

} // namespace

QImage readImageFile(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive))
        return loadTGA(fileName);
    if (isDDS(fileName))
        return readDDS(fileName);
    QByteArray bytes;
    if (!readRegularFile(fileName, bytes))
        return {};
    // The format comes from the content, whatever the name says.
    return QImage::fromData(bytes);
}

QImage readUnitTextureFile(const QString& fileName)
{
    QImage picture = readImageFile(fileName);
    // Without arguments mirror() swaps top and bottom only.
    if (isDDS(fileName))
        picture.mirror();
    return picture;
}

uint32_t createFileTexture(const QImage& picture, const QString& fileName)
{
    // Id 0 means no texture, whether the picture is null or the GPU interface made none; the file
    // is then left out of the record.
    const uint32_t id = picture.isNull() ? 0 : Gpu::current()->createTexture(picture);
    if (id == 0) {
        qDebug() << "could not load file " << fileName;
        return 0;
    }
    Gpu::current()->setFileTextureParameters(id);
    ModelFiles::add(fileName);
    return id;
}

uint32_t loadTextureFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        qDebug() << "file not found: " << fileName;
        return 0;
    }
    return createFileTexture(readImageFile(fileName), fileName);
}
