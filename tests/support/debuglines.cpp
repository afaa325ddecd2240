/*
 * Sends Qt's messages to the living object's list through a file-wide pointer, because a message
 * handler is a plain function without state of its own.
 */
#include "debuglines.h"

namespace {

QStringList* collecting = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    collecting->append(message);
}

} // namespace

DebugLines::DebugLines()
{
    collecting = &lines;
    previous = qInstallMessageHandler(collect);
}

DebugLines::~DebugLines()
{
    // Put back before the pointer is cleared, as collect() uses it unchecked.
    qInstallMessageHandler(previous);
    collecting = nullptr;
}

QStringList DebugLines::take()
{
    QStringList taken;
    taken.swap(lines);
    return taken;
}
