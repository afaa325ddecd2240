#pragma once

#include <QString>

#include <functional>

struct lua_State;

namespace ORVA {

// Every message of the script engine is a level prefix ("[info] ", "[debug] ", "[error] ",
// "[critical] "), usually a source prefix ("[lua] ", "[script] "), and the text.
enum class Level
{
    Info,
    Debug,
    Error,
    Critical
};
enum class Source
{
    None,
    Lua,
    Script
};

// Receives each message whole (prefixes included, no line end). The Lua editor's console is one
// receiver; without one, each message goes to standard error followed by a line end.
using MessageSink = std::function<void(const QString& message)>;

// Installs `sink` (an empty one restores standard error) and returns the one it replaces.
MessageSink setMessageSink(MessageSink sink);

void writeMessage(Level level, Source source, const QString& text);

// Writes "[error] [lua] " and the value on top of L's stack when it is a non-empty string or a
// number (Latin-1, as scripts are); leaves the stack as it is. False when nothing was written.
bool writeLuaError(lua_State* L);

} // namespace ORVA
