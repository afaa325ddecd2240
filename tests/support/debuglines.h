#pragma once

#include <QStringList>

// Collects every Qt debug, warning and other message sent while it lives, so a test can compare
// the exact lines a reader wrote (and that it wrote nothing else). One at a time.
class DebugLines
{
public:
    DebugLines();
    ~DebugLines();
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    // The lines so far, and forgets them.
    QStringList take();

private:
    QStringList lines;
    QtMessageHandler previous;
};
