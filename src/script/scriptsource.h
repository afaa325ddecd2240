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
// start after each) by the content of the file scripts/ + name, else scripts/ + name in lower
// case; a file that cannot be read gives nothing. A name that is absolute, contains "..", or
// leads (through links) out of scripts/ or to anything but a regular file is refused (reported)
// and gives nothing.
QByteArray expandIncludes(QByteArray text);

// The canonical path of `name` inside `folder` when it is a regular file there, reached without
// leaving the folder (a name that is absolute or contains "..", or a link out of the folder,
// gives nothing); empty otherwise, and when there is no such file. Scripts come with downloaded
// units: whatever a host lets them read goes through this.
QString confinedFile(const QString& folder, const QString& name);

} // namespace ORVA
