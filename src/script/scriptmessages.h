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
// receiver; without one, each message goes to standard error followed by a line end, its
// control characters but line ends and tabs written as \xNN.
using MessageSink = std::function<void(const QString& message)>;

// Installs `sink` (an empty one restores standard error) and returns the one it replaces.
MessageSink setMessageSink(MessageSink sink);

// A text longer than MAX_MESSAGE_LENGTH is cut there, and says how much was left out.
constexpr int MAX_MESSAGE_LENGTH = 10'000;
void writeMessage(Level level, Source source, const QString& text);
// The same for Latin-1 text from a script, of which no more than is written is converted: a
// script may hand over hundreds of megabytes, time after time.
void writeMessage(Level level, Source source, const char* latin1, size_t length);

// Writes "[error] [lua] " and the text of the error that a call, load or resume which returned
// `status` left on top of L's stack (Latin-1, as scripts are), leaving that text in its place: a
// value that is no string or number is named by its type. False when nothing was written (an
// empty message).
bool writeLuaError(lua_State* L, int status);

} // namespace ORVA
