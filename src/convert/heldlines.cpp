/*
 * A thread-local pointer names the innermost live holder's buffer; each holder saves the one
 * before and restores it, so nested holders must end in reverse order.
 */
#include "heldlines.h"

#include <cstdio>
#include <utility>

namespace {

thread_local QByteArray* held = nullptr;

} // namespace

void printLine(const QString& line)
{
    const QByteArray text = line.toUtf8() + '\n';
    if (held)
        held->append(text);
    else
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
}

HeldLines::HeldLines() : outer(held)
{
    held = &lines;
}

HeldLines::~HeldLines()
{
    held = outer;
}

QByteArray HeldLines::take()
{
    return std::exchange(lines, QByteArray());
}
