#pragma once

#include <QByteArrayAlgorithms>

#include <lua.hpp>

#include <exception>

namespace ORVA {

// Every C function that Lua calls goes through this boundary: a C++ exception thrown inside it
// becomes a Lua error with the exception's text, so it never unwinds through the VM's C frames.
template <lua_CFunction function>
int luaBoundary(lua_State* L)
{
    char text[256];
    try {
        return function(L);
    } catch (const std::exception& e) {
        qstrncpy(text, e.what(), sizeof text);
    } catch (...) {
        qstrncpy(text, "unknown C++ exception", sizeof text);
    }
    // Raised outside the handlers: no C++ object is alive when the error jumps back into Lua.
    return luaL_error(L, "%s", text);
}

// The global `name` read without metamethods: a script's own metatable on the globals cannot
// raise an error where the engine reads them.
inline void pushRawGlobal(lua_State* L, const char* name)
{
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
}

} // namespace ORVA
