#pragma once

#include <QByteArray>
#include <QString>

namespace ORVA {

// The folder whose "scripts/" holds the header and the files scripts include in place of the
// program's data folder (tests use their own); empty (the default) is the data folder.
void setDataFolder(const QString& folder);
QString scriptsFolder();

// The header file "scripts/orva.lh" up to its first zero byte; empty when it cannot be read.
QByteArray readHeader();

// Replaces up to 20 directives `#include "name"` (searched anywhere in the text, again from the
// start after each) by the content of the file: the program's folder + "/" + name, else
// scripts/ + name, else scripts/ + name in lower case; a file that cannot be read gives nothing.
// A name that is absolute or contains ".." is refused (reported) and gives nothing.
QByteArray expandIncludes(QByteArray text);

} // namespace ORVA
