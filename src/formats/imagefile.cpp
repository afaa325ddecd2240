#include "imagefile.h"

#include "dds.h"
#include "modelfiles.h"
#include "tga.h"

#include "../mesh/gpu.h"

#include <QDebug>
#include <QFileInfo>
#include <QImageReader>

QImage readImageFile(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive))
        return loadTGA(fileName);
    if (fileName.endsWith(QLatin1String(".dds"), Qt::CaseInsensitive))
        return readDDS(fileName);
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

uint32_t loadTextureFile(const QString& fileName)
{
    if (!QFileInfo::exists(fileName)) {
        qDebug() << "file not found: " << fileName;
        return 0;
    }
    const QImage image = readImageFile(fileName);
    const uint32_t id = image.isNull() ? 0 : Gpu::current()->createTexture(image);
    if (id == 0) {
        qDebug() << "could not load file " << fileName;
        return 0;
    }
    Gpu::current()->setFileTextureParameters(id);
    ModelFiles::add(fileName);
    return id;
}
