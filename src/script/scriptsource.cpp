#include "scriptsource.h"

#include "scriptmessages.h"

#include "formats/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ORVA {

namespace {

constexpr int MAX_INCLUDES = 20;
constexpr int MAX_NAME_LENGTH = 100;
// `#include "` is ten characters: the name starts at the eleventh.
constexpr int NAME_OFFSET = 10;

QString& folderInPlaceOfData()
{
    static QString folder;
    return folder;
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString includedFile(const QString& name)
{
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside))
        return beside;
    const QString inScripts = scriptsFolder() + name;
    if (QFileInfo::exists(inScripts))
        return inScripts;
    return scriptsFolder() + name.toLower();
}

QByteArray includeContent(const QString& name)
{
    // Without this a directive could pull any file into the build, and a build error prints
    // the whole chunk into the console.
    if (QDir::isAbsolutePath(name) || name.contains(QLatin1String(".."))) {
        writeMessage(Level::Error, Source::Script,
                     QStringLiteral("include \"%1\" refused: only files inside scripts/ or the "
                                    "program's folder can be included")
                         .arg(name));
        return QByteArray();
    }
    return fileContent(includedFile(name));
}

} // namespace

void setDataFolder(const QString& folder)
{
    folderInPlaceOfData() = folder;
}

QString scriptsFolder()
{
    const QString& folder = folderInPlaceOfData();
    return QDir(folder.isEmpty() ? dataFolder() : folder).filePath(QStringLiteral("scripts/"));
}

QByteArray readHeader()
{
    QByteArray header = fileContent(scriptsFolder() + QStringLiteral("orva.lh"));
    const qsizetype zero = header.indexOf('\0');
    if (zero >= 0)
        header.truncate(zero);
    return header;
}

QByteArray expandIncludes(QByteArray text)
{
    for (int replaced = 0; replaced < MAX_INCLUDES; ++replaced) {
        const qsizetype directive = text.indexOf("#include");
        if (directive < 0)
            break;
        const qsizetype nameStart = qMin(directive + NAME_OFFSET, text.size());
        qsizetype quote = text.indexOf('"', nameStart);
        if (quote < 0)
            quote = text.size();
        const QByteArray name =
            text.mid(nameStart, qMin(quote - nameStart, qsizetype(MAX_NAME_LENGTH)));
        const qsizetype end = qMin(quote + 1, text.size());
        text.replace(directive, end - directive, includeContent(QString::fromLatin1(name)));
    }
    return text;
}

} // namespace ORVA
