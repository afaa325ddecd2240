/*
 * Builds each message from its prefixes and a capped text, then hands it to the installed sink, or
 * to standard error when there is none. Both writeMessage() overloads cut the text and meet in
 * deliver(); writeLuaError() first turns the value on the Lua stack into text. Escaping applies
 * only to standard error, so a sink gets control characters as they came.
 */
#include "scriptmessages.h"

#include "luasandbox.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>

namespace ORVA {

namespace {

// Being local to the function, the sink is constructed on first use, whatever the order of static
// initialisation.
MessageSink& installedSink()
{
    static MessageSink sink;
    return sink;
}

QString prefixes(Level level, Source source)
{
    // Both tables are indexed by enum value, so their order must match Level and Source: Error
    // with Lua picks entries 2 and 1.
    static const char* const levels[] = {"[info] ", "[debug] ", "[error] ", "[critical] "};
    static const char* const sources[] = {"", "[lua] ", "[script] "};
    return QString::fromLatin1(levels[int(level)]) + QString::fromLatin1(sources[int(source)]);
}

bool isControl(char16_t c)
{
    // The second range covers DEL and 0x80 to 0x9f, which Latin-1 text can carry.
    return (c < 0x20 && c != u'\n' && c != u'\t') || (c >= 0x7f && c < 0xa0);
}

// Control characters from scripts (terminal escapes, carriage returns) written as \xNN: on a
// terminal they would act. Line ends and tabs stay.
QString printable(const QString& message)
{
    if (std::none_of(message.begin(), message.end(),
                     [](QChar c) { return isControl(c.unicode()); }))
        return message;
    QString escaped;
    escaped.reserve(message.size() + 16);
    for (QChar c : message) {
        // The escape character, 0x1b, becomes the four characters \x1b.
        if (isControl(c.unicode()))
            escaped += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

// The message of those prefixes and that text, and how many characters were cut from its end.
void deliver(Level level, Source source, QStringView text, qsizetype cut)
{
    QString message = prefixes(level, source);
    message.append(text);
    if (cut > 0)
        message += QStringLiteral(" [%1 more characters]").arg(cut);
    if (installedSink())
        installedSink()(message);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(printable(message)));
}

} // namespace

MessageSink setMessageSink(MessageSink sink)
{
    MessageSink previous = std::move(installedSink());
    installedSink() = std::move(sink);
    return previous;
}

void writeMessage(Level level, Source source, const QString& text)
{
    const qsizetype kept = qMin(text.size(), qsizetype(MAX_MESSAGE_LENGTH));
    // A text of 10,250 characters gives its first 10,000 and then " [250 more characters]".
    deliver(level, source, QStringView(text).left(kept), text.size() - kept);
}

void writeMessage(Level level, Source source, const char* latin1, size_t length)
{
    const size_t kept = qMin(length, size_t(MAX_MESSAGE_LENGTH));
    deliver(level, source, QString::fromLatin1(latin1, qsizetype(kept)), qsizetype(length - kept));
}

bool writeLuaError(lua_State* L, int status)
{
    if (lua_gettop(L) == 0)
        return false;
    toErrorText(L, status);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    if (length == 0)
        return false;
    writeMessage(Level::Error, Source::Lua, text, length);
    return true;
}

} // namespace ORVA
