#pragma once

#include <QIcon>

// The icon `icons/<name>.png` of the data folder; no icon when the file is missing.
QIcon programIcon(const char* name);
