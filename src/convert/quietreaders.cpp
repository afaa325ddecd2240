/*
 * Runs a piece of work with Qt's messages and standard output diverted, then puts both back. The
 * diversion is made on the file descriptor, so output that bypasses stdio is caught too.
 */
#include "quietreaders.h"

#include <QtGlobal>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool diagnostics = false;

void messageHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (diagnostics)
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

} // namespace

void setReaderDiagnostics(bool on)
{
    diagnostics = on;
}

Outcome withQuietReaders(const std::function<Outcome()>& work)
{
    const QtMessageHandler previous = qInstallMessageHandler(messageHandler);
    // Text buffered earlier must leave now, or it would end up in the sink.
    std::fflush(stdout);
    const int savedStdout = dup(STDOUT_FILENO);
    const int sink = diagnostics ? dup(STDERR_FILENO) : open("/dev/null", O_WRONLY);
    if (savedStdout >= 0 && sink >= 0)
        dup2(sink, STDOUT_FILENO);
    const Outcome outcome = work();
    // Output still buffered by the work must reach the sink before the descriptor is restored.
    std::fflush(stdout);
    if (savedStdout >= 0) {
        dup2(savedStdout, STDOUT_FILENO);
        close(savedStdout);
    }
    if (sink >= 0)
        close(sink);
    qInstallMessageHandler(previous);
    return outcome;
}
