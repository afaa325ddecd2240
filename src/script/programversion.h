#pragma once

#include <QString>

// What `--version` prints and the About window shows: "<program> <version>", then the versions
// of Qt (as run) and Lua on a second line.
QString versionLines(const QString& program);
