/*
 * Lets Lua code write messages, read the clock and steer script threads. The two thread functions
 * go through UnitScript::instance(), so they act on the main script's thread list whichever
 * coroutine calls them. The mouse readings are a constant 0.
 */
#include "scriptglobals.h"

#include "luaboundary.h"
#include "scriptmessages.h"
#include "unitscript.h"

namespace ORVA {

namespace {

int logmsg(lua_State* L)
{
    if (lua_gettop(L) > 0 && lua_isstring(L, -1)) {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        writeMessage(Level::Info, Source::Lua, text, length);
    }
    if (lua_gettop(L) > 0)
        lua_pop(L, 1);
    return 0;
}

int mouse(lua_State* L)
{
    lua_pushinteger(L, 0);
    return 1;
}

int timeOfDaySeconds(lua_State* L)
{
    lua_pushnumber(L, timeOfDay() * 0.001);
    return 1;
}

int signal(lua_State* L)
{
    // A missing argument gives 0, which shares no bit with a mask, so nothing stops.
    const int number = int(lua_tointeger(L, 2));
    lua_settop(L, 0);
    UnitScript::instance()->kill(number);
    return 0;
}

int startScript(lua_State* L)
{
    const int count = lua_gettop(L);
    if (count >= 2 && lua_isfunction(L, 2)) {
        auto* thread = static_cast<UnitScript*>(UnitScript::instance()->fork());
        // With five values on the stack, count - 2 is three arguments; start() moves them together
        // with the function below them.
        if (thread)
            thread->start(L, count - 2);
    }
    lua_settop(L, 0);
    return 0;
}

} // namespace

void registerScriptGlobals(lua_State* L)
{
    lua_register(L, "logmsg", luaBoundary<logmsg>);
    for (const char* name : {"mouse_x", "mouse_y", "mouse_z", "mouse_b"})
        lua_register(L, name, luaBoundary<mouse>);
    lua_register(L, "time", luaBoundary<timeOfDaySeconds>);
    lua_register(L, "_signal", luaBoundary<signal>);
    lua_register(L, "_start_script", luaBoundary<startScript>);
}

} // namespace ORVA
