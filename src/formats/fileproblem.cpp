/*
 * Builds the translated messages for files that could not be read or written, with paths shown in
 * the platform's separators.
 */
#include "fileproblem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDevice>

QString cannotReadMessage(const QFileDevice& file)
{
    return cannotReadMessage(file.fileName(), file.errorString());
}

QString cannotReadMessage(const QString& fileName, const QString& reason)
{
    // One arg() call fills both places together, so a "%2" within the path stays text.
    return QCoreApplication::translate("Mesh", "Could not read \"%1\": %2.")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

QString cannotWriteMessage(const QString& fileName, const QString& reason)
{
    return QCoreApplication::translate("Mesh", "Could not write \"%1\": %2.")
        .arg(QDir::toNativeSeparators(fileName), reason);
}
