/*
 * Assembles script text from the scripts folder: it reads the header and replaces include
 * directives by file contents. An included name passes from expandIncludes() to includeContent(),
 * which picks its case, and on to confinedFile(), which decides whether it may be read. What
 * cannot be read becomes empty text, so the expansion has no failure result of its own.
 */
#include "scriptsource.h"

#include "scriptmessages.h"

#include "formats/datafolder.h"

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

QString includedName(const QString& name)
{
    return QFileInfo::exists(scriptsFolder() + name) ? name : name.toLower();
}

QByteArray includeContent(const QString& name)
{
    // Without this a directive could pull any file into the build, and a build error shows
    // part of the chunk in the console.
    const QString included = includedName(name);
    const QString path = confinedFile(scriptsFolder(), included);
    if (!path.isEmpty())
        return fileContent(path);
    // A missing file or a folder gives nothing, as a file that cannot be read; any other is
    // refused.
    const QFileInfo candidate(scriptsFolder() + included);
    if ((candidate.exists() && !candidate.isDir()) || QDir::isAbsolutePath(name)
        || name.contains(QLatin1String(".."))) {
        writeMessage(Level::Error, Source::Script,
                     QStringLiteral("include \"%1\" refused: only files inside scripts/ can be "
                                    "included")
                         .arg(name));
    }
    return QByteArray();
}

} // namespace

void setDataFolder(const QString& folder)
{
    folderInPlaceOfData() = folder;
}

QString scriptsFolder()
{
    const QString& folder = folderInPlaceOfData();
    // The trailing slash matters: callers append a file name directly.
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

QString confinedFile(const QString& folder, const QString& name)
{
    if (QDir::isAbsolutePath(name) || name.contains(QLatin1String("..")))
        return QString();
    // Links are resolved on both sides, so that the prefix test below compares real locations.
    const QString root = QDir(folder).canonicalPath();
    const QFileInfo file(QDir(folder).filePath(name));
    const QString path = file.canonicalFilePath();
    // The added slash keeps /data/scripts2/a.lh from passing as a file of /data/scripts. A missing
    // file has an empty canonical path and fails here too.
    if (root.isEmpty() || !path.startsWith(root + QLatin1Char('/')) || !QFileInfo(path).isFile())
        return QString();
    return path;
}

QByteArray expandIncludes(QByteArray text)
{
    // Inserted text is searched as well, so nested includes work and count towards the limit,
    // which also ends a file that includes itself.
    for (int replaced = 0; replaced < MAX_INCLUDES; ++replaced) {
        const qsizetype directive = text.indexOf("#include");
        if (directive < 0)
            break;
        const qsizetype nameStart = qMin(directive + NAME_OFFSET, text.size());
        qsizetype quote = text.indexOf('"', nameStart);
        if (quote < 0)
            quote = text.size();
        // Only the name is capped; the replacement below still runs to the closing quote.
        const QByteArray name =
            text.mid(nameStart, qMin(quote - nameStart, qsizetype(MAX_NAME_LENGTH)));
        // For `#include "a.lh"` at position 0 the name spans 10 to 13, the quote is at 14 and end
        // is 15. Without a closing quote, the rest of the text is replaced.
        const qsizetype end = qMin(quote + 1, text.size());
        text.replace(directive, end - directive, includeContent(QString::fromLatin1(name)));
    }
    return text;
}

} // namespace ORVA
