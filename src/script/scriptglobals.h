#pragma once

struct lua_State;

namespace ORVA {

// Registers the engine's own globals, in this order: logmsg, mouse_x, mouse_y, mouse_z,
// mouse_b, time, _signal and _start_script.
void registerScriptGlobals(lua_State* L);

} // namespace ORVA
