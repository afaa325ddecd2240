#pragma once

struct lua_State;

namespace ORVA {

// Registers the 24 functions through which unit scripts drive their pieces, in this order:
// is_turning, is_moving, move, explode, turn, get_value_from_port, spin, stop_spin, show,
// hide, emit_sfx, move_piece_now, turn_piece_now, get, set_value, set, attach_unit, drop_unit,
// unit_position, cache, dont_cache, shade, dont_shade, set_script_value.
// Argument 1 is always the unit and is ignored; a piece number that names no part, or an axis
// other than 0, 1 or 2, makes a call do nothing (the two queries then answer false).
void registerUnitFunctions(lua_State* L);

} // namespace ORVA
