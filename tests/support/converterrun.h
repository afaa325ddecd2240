#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The command-line converter run as a user runs it: a process, its status and its two streams.
struct ConverterRun
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built veldrimax-convert with `arguments`, in `folder` when one is given (else in the
// test's working directory), and waits for it (a minute at most).
ConverterRun runConverter(const QStringList& arguments, const QString& folder = QString());
