// Not built yet: replaced by the texture lookup with all its steps.
#include "texturelookup.h"

#include <QDir>
#include <QFileInfo>

QString findTextureFile(const QString& name, const QString& modelFolder, bool)
{
    const QString path = QDir(modelFolder).filePath(name);
    return QFileInfo::exists(path) ? path : QString();
}
