#pragma once

class LuaUnitScript;

// Fills the script's Lua state with the environment of a Lua unit script: what the game's
// framework and engine give it (piece, include, script, StartThread … Turn, Move, GetUnitValue
// …, the constant tables) and the viewer's stand-ins for the rest of the game (Spring.*,
// UnitDefs, GG, …).
void installLuaEnvironment(LuaUnitScript& script);
