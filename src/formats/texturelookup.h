#pragma once

#include <QHash>
#include <QString>

// Finds the texture files that one model names. Tried in order, the first that exists wins: the
// name as given (relative names against the model's folder); the same with '\' taken as '/';
// the file name alone (after the last '/' or '\') in the model's folder, compared without
// regard to case; and, when `unitTextures` is set (S3O models), the same in
// <model folder>/../unittextures/. Only regular files are found. Each folder is listed once
// however many names are looked for in it.
class TextureLookup
{
public:
    TextureLookup(const QString& modelFolder, bool unitTextures);

    // The path of the file, or an empty string when none exists.
    QString find(const QString& name);

private:
    QString findInFolder(const QString& folder, const QString& fileName);

    QString modelFolder;
    bool unitTextures;
    // folder -> case-folded file name -> the first file of that name in sorted order
    QHash<QString, QHash<QString, QString>> listings;
};

// One name looked up once.
QString findTextureFile(const QString& name, const QString& modelFolder, bool unitTextures);
