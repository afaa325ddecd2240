/*
 * Points descriptor 1 elsewhere while a scope lives, which also catches text printed without Qt.
 */
#include "quietreaders.h"

#include "heldlines.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool diagnostics = false;
bool quiet = false;

void messageHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (diagnostics)
        printLine(message);
}

} // namespace

void setReaderDiagnostics(bool on)
{
    diagnostics = on;
}

QuietReaders::QuietReaders() : previous(qInstallMessageHandler(messageHandler))
{
    // Text still buffered belongs to the real standard output, so it must leave before the
    // descriptor changes.
    std::fflush(stdout);
    savedStdout = dup(STDOUT_FILENO);
    sink = diagnostics ? dup(STDERR_FILENO) : open("/dev/null", O_WRONLY);
    if (savedStdout >= 0 && sink >= 0)
        dup2(sink, STDOUT_FILENO);
    quiet = true;
}

QuietReaders::~QuietReaders()
{
    quiet = false;
    std::fflush(stdout);
    if (savedStdout >= 0) {
        dup2(savedStdout, STDOUT_FILENO);
        close(savedStdout);
    }
    if (sink >= 0)
        close(sink);
    qInstallMessageHandler(previous);
}

Outcome withQuietReaders(const std::function<Outcome()>& work)
{
    // A nested scope's destructor would clear `quiet` while the outer scope still lives.
    if (quiet)
        return work();
    const QuietReaders scope;
    return work();
}
