#pragma once

#include "mesh/outcome.h"

#include <QtGlobal>

#include <functional>

// The readers and writers write diagnostics to Qt's debug channel and, for one warning, to
// standard output. The converter's standard output carries only what was asked for, so these
// go to standard error, and only when diagnostics are on.
void setReaderDiagnostics(bool on);
Outcome withQuietReaders(const std::function<Outcome()>& work);

// The same for as long as it lives, for work on several threads: made on the main thread before
// they start, it makes withQuietReaders on any thread run its work as it is.
class QuietReaders
{
public:
    QuietReaders();
    ~QuietReaders();
    QuietReaders(const QuietReaders&) = delete;
    QuietReaders& operator=(const QuietReaders&) = delete;

private:
    QtMessageHandler previous;
    int savedStdout;
    int sink;
};
