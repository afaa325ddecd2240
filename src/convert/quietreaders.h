#pragma once

#include "mesh/outcome.h"

#include <functional>

// The readers and writers write diagnostics to Qt's debug channel and, for one warning, to
// standard output. The converter's standard output carries only what was asked for, so these
// go to standard error, and only when diagnostics are on.
void setReaderDiagnostics(bool on);
Outcome withQuietReaders(const std::function<Outcome()>& work);
