/*
 * Moves program text between disk and QString, one Latin-1 byte per character. The writer runs
 * latin1Trouble() before it opens the file, so toLatin1() meets no character it would have to
 * replace.
 */
#include "programfile.h"

#include "mesh.h"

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
    // The bytes 'a', 'b', 0, 'c' give "ab"; a negative index means no zero byte, and all bytes are
    // kept.
    const qsizetype zero = bytes.indexOf('\0');
    text = QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
    return true;
}

QString latin1Trouble(const QString& text)
{
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n'))
            ++line;
        if (c.unicode() <= 0xFF)
            continue;
        // Characters above U+FFFF take two QChars: D83D DE00 is quoted whole and reported as
        // U+1F600. Shorter codes are padded, 152 to 0152.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        const QString hex = QString::number(uint(code), 16).toUpper().rightJustified(4, u'0');
        return Mesh::tr("the character \"%1\" (U+%2) on line %3")
            .arg(text.mid(i, pair ? 2 : 1), hex)
            .arg(line);
    }
    return {};
}

bool writeProgramFile(const QString& fileName, const QString& text)
{
    if (!latin1Trouble(text).isEmpty())
        return false;
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(text.toLatin1()) >= 0 && file.commit();
}
