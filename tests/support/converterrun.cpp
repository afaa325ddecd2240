/*
 * Starts the converter as a separate process, waits up to 60 seconds, then collects its exit code
 * and both output streams.
 */
#include "converterrun.h"

#include <QProcess>

ConverterRun runConverter(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(QStringLiteral(VELDRIMAX_BINARY_DIR "/veldrimax-convert"), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}
