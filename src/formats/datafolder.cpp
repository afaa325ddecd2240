/*
 * Derives each path anew at every call from the environment and the executable's folder.
 */
#include "datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString findDataFolder(const QString& fromEnvironment, const QString& executableFolder)
{
    // A set value wins without a check that the folder exists.
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    const QDir executable(executableFolder);
    const QString buildTree = executable.absoluteFilePath(QStringLiteral("data"));
    if (QFileInfo(buildTree).isDir())
        return buildTree;
    // cleanPath folds the "..": /opt/app/bin gives /opt/app/share/veldrimax.
    return QDir::cleanPath(executable.absoluteFilePath(QStringLiteral("../share/veldrimax")));
}

QString dataFolder()
{
    return findDataFolder(qEnvironmentVariable("VELDRIMAX_DATA"),
                          QCoreApplication::applicationDirPath());
}

QString dataFile(const QString& relative)
{
    return dataFolder() + QLatin1Char('/') + relative;
}
