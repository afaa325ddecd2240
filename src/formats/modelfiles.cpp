/*
 * Keeps a per-thread set of the current model's files, under resolved paths so that different
 * spellings of one file compare equal. A load saves a copy with record(), starts over with
 * reset(), and puts the copy back with restore() if it fails.
 */
#include "modelfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

QSet<QString>& files()
{
    // Per thread, as the current model is.
    thread_local QSet<QString> recorded;
    return recorded;
}

QString key(const QString& file)
{
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist, such as a new export target.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

namespace ModelFiles {

Record record()
{
    return files();
}

void restore(const Record& previous)
{
    files() = previous;
}

void reset(const QString& modelFile)
{
    files().clear();
    if (!modelFile.isEmpty())
        add(modelFile);
}

void add(const QString& file)
{
    files().insert(key(file));
}

bool contains(const QString& file)
{
    return files().contains(key(file));
}

QString overwriteRefusal(const QString& file)
{
    return QCoreApplication::translate("Mesh",
                                       "\"%1\" is a file of the current model; the export "
                                       "would overwrite it. Choose another name.")
        .arg(QDir::toNativeSeparators(file));
}

} // namespace ModelFiles
