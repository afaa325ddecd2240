#include "scriptmessages.h"

#include "luasandbox.h"

#include <lua.hpp>

#include <cstdio>

namespace ORVA {

namespace {

MessageSink& installedSink()
{
    static MessageSink sink;
    return sink;
}

QString prefixes(Level level, Source source)
{
    static const char* const levels[] = {"[info] ", "[debug] ", "[error] ", "[critical] "};
    static const char* const sources[] = {"", "[lua] ", "[script] "};
    return QString::fromLatin1(levels[int(level)]) + QString::fromLatin1(sources[int(source)]);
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
    const QString message = prefixes(level, source) + text;
    if (installedSink())
        installedSink()(message);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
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
    writeMessage(Level::Error, Source::Lua, QString::fromLatin1(text, qsizetype(length)));
    return true;
}

} // namespace ORVA
