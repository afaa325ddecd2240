/*
 * Checks a path, then reads its file whole into memory.
 */
#include "regularfile.h"

#include <QFile>
#include <QFileInfo>

bool readRegularFile(const QString& fileName, QByteArray& bytes)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // readAll() itself has no way to report a read error.
    return file.error() == QFileDevice::NoError;
}
