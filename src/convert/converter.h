#pragma once

#include <QStringList>

// The command-line converter: reads model files with the editor's readers and writes them with
// its writers. Returns the process's exit status (0 success, 1 a conversion failed, 2 bad usage).
int runConverter(const QStringList& arguments);
