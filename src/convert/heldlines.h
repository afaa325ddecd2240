#pragma once

#include <QByteArray>
#include <QString>

// Writes `line` and a line end on standard error, or, while a `HeldLines` lives on this thread,
// keeps it there: a batch prints each file's lines together, in the order of its inputs.
void printLine(const QString& line);

// Holds the lines that this thread prints while it lives.
class HeldLines
{
public:
    HeldLines();
    ~HeldLines();
    HeldLines(const HeldLines&) = delete;
    HeldLines& operator=(const HeldLines&) = delete;

    // The lines held so far, each with its line end.
    QByteArray take();

private:
    QByteArray lines;
    QByteArray* outer;
};
