/*
 * Picks a decoder by file extension and turns the decoded picture into a GPU texture. Both public
 * loaders go through loadTexture() and differ only in whether a DDS picture is mirrored before the
 * upload. A GPU interface must be current by then.
 */
#include "imagefile.h"

#include "dds.h"
#include "modelfiles.h"
#include "tga.h"

#include "../mesh/gpu.h"

#include <QDebug>
#include <QFileInfo>
#include <QImageReader>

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
    QImageReader reader(fileName);
    // The content, not the extension, selects Qt's decoder, so a PNG named "a.jpg" still loads.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

namespace {

uint32_t loadTexture(const QString& fileName, bool turnDDSOver)
{
    if (!QFileInfo::exists(fileName)) {
        qDebug() << "file not found: " << fileName;
        return 0;
    }
    QImage image = readImageFile(fileName);
    if (turnDDSOver && isDDS(fileName))
        image.mirror();
    const uint32_t id = image.isNull() ? 0 : Gpu::current()->createTexture(image);
    if (id == 0) {
        qDebug() << "could not load file " << fileName;
        return 0;
    }
    Gpu::current()->setFileTextureParameters(id);
    // Reached only once a texture exists, so a file that failed to load is not recorded.
    ModelFiles::add(fileName);
    return id;
}

} // namespace

uint32_t loadTextureFile(const QString& fileName)
{
    return loadTexture(fileName, false);
}

uint32_t loadUnitTextureFile(const QString& fileName)
{
    return loadTexture(fileName, true);
}
