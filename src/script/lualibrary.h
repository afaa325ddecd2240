#pragma once

#include "mesh/vec3.h"

struct lua_State;

namespace ORVA {

// The query constants that unit scripts pass to `get` and `get_value_from_port`.
constexpr int QUERY_CONSTANT_COUNT = 21;
// The constant's name ("INCONNU" for 0 and for numbers outside the table).
const char* queryConstantName(int kind);

// Pushes a table {x, y, z} whose metatable is the global __vector_metatable (none when that is
// not a table).
void pushVector(lua_State* L, const Vec3& v);

// The answer of `get`: positions of parts (x names a part ID), angles in 1/65536 of a turn,
// lengths, and fixed values of the unit; an unknown kind answers 0 with a debug message.
int queryValue(int kind, int x, int y);

// The answer of `get_value_from_port`: 254 for 70, else 0; a kind that is not one of the
// silent ones is reported with its name.
int portValue(int kind);

} // namespace ORVA
