/*
 * Reads and writes a program as Latin-1 text, one byte per character, and returns false on
 * failure.
 */
#include "programfile.h"

#include <QFile>
#include <QSaveFile>

bool readProgramFile(const QString& fileName, QString& text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // The text ends at the first zero byte: of the bytes a, b, 0, c only "ab" is read.
    const qsizetype zero = bytes.indexOf('\0');
    text = QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
    return true;
}

bool writeProgramFile(const QString& fileName, const QString& text)
{
    // The target is replaced only by commit(), so a failed save leaves the old file as it was.
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(text.toLatin1()) >= 0 && file.commit();
}
