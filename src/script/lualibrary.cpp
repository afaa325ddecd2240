/*
 * Answers the numbered queries of unit scripts and hands vectors to Lua. queryValue() works from
 * the parts' rest positions or from its arguments alone, turning floats into ints through
 * truncated() and packing some results into 16-bit halves. portValue() has one fixed answer. Both
 * return 0 for other kinds, and report those that their own silent list does not name.
 */
#include "lualibrary.h"

#include "luaboundary.h"
#include "scriptmessages.h"

#include "mesh/mesh.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace ORVA {

namespace {

// The position is the query number (7 is PIECE_XZ), so the order must not change.
const char* const constantNames[QUERY_CONSTANT_COUNT] = {"INCONNU",
                                                         "ACTIVATION",
                                                         "STANDINGMOVEORDERS",
                                                         "STANDINGFIREORDERS",
                                                         "HEALTH",
                                                         "INBUILDSTANCE",
                                                         "BUSY",
                                                         "PIECE_XZ",
                                                         "PIECE_Y",
                                                         "UNIT_XZ",
                                                         "UNIT_Y",
                                                         "UNIT_HEIGHT",
                                                         "XZ_ATAN",
                                                         "XZ_HYPOT",
                                                         "ATAN",
                                                         "HYPOT",
                                                         "GROUND_HEIGHT",
                                                         "BUILD_PERCENT_LEFT",
                                                         "YARD_OPEN",
                                                         "BUGGER_OFF",
                                                         "ARMORED"};

// Towards zero, as a C cast would, but defined everywhere: NaN gives 0 and values beyond int
// the nearest end (a part far away must not make the answer undefined).
int truncated(double value)
{
    // Tested first: NaN fails both comparisons below and would reach the cast, which is undefined
    // for it.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// Radians to 1/65536 of a turn.
int angleUnits(float radians)
{
    // The factor is 65536 / (2 * pi), so a quarter turn, 1.5708, gives 16384.
    return truncated(radians * 10430.37860303567);
}

int highWord(int value)
{
    // Shifted as unsigned so that negative values are well defined. Only the low 16 bits survive:
    // 3 gives 196608.
    return int(uint32_t(value) << 16);
}

int packHighLow(int high, int low)
{
    // Without the mask, the sign bits of a negative `low` would overwrite the high half; (1, -1)
    // gives 0x0001FFFF.
    return int((uint32_t(high) << 16) | (uint32_t(low) & 0xFFFFu));
}

// The rest position of the part with that ID; (0, 0, 0) when there is none.
Vec3 restPosition(int id)
{
    Mesh* root = Mesh::instance();
    return root->getMesh(id) ? root->getPosition(id) : Vec3();
}

bool isSilentQuery(int kind)
{
    return (kind >= 1 && kind <= 6) || (kind >= 9 && kind <= 11) || (kind >= 16 && kind <= 20)
        || kind == 32 || kind == 69 || (kind >= 71 && kind <= 73);
}

bool isSilentPort(int kind)
{
    // Differs from the list for `get`: 9 to 11, 16 and 73 are reported here, while 14 and 15,
    // which `get` computes, are silent.
    return (kind >= 1 && kind <= 6) || kind == 14 || kind == 15 || (kind >= 17 && kind <= 20)
        || kind == 32 || kind == 69 || kind == 71 || kind == 72;
}

} // namespace

const char* queryConstantName(int kind)
{
    return kind >= 0 && kind < QUERY_CONSTANT_COUNT ? constantNames[kind] : constantNames[0];
}

void pushVector(lua_State* L, const Vec3& v)
{
    lua_createtable(L, 0, 3);
    lua_pushnumber(L, v.x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, v.y);
    lua_setfield(L, -2, "y");
    lua_pushnumber(L, v.z);
    lua_setfield(L, -2, "z");
    pushRawGlobal(L, "__vector_metatable");
    // Both branches take the global off the stack, so the new table is left on top for the caller.
    if (lua_istable(L, -1))
        lua_setmetatable(L, -2);
    else
        lua_pop(L, 1);
}

int queryValue(int kind, int x, int y)
{
    // x packs two signed 16-bit values for the XZ queries.
    const auto high = int16_t(uint32_t(x) >> 16);
    // The narrowing cast restores the sign: x = 0x0003FFFE gives high 3 and low -2.
    const auto low = int16_t(uint32_t(x) & 0xFFFFu);
    switch (kind) {
    case 7: {
        // Here x is a part ID, not a packed pair. A part at x = 10, z = -3 gives halves 20 and -6,
        // that is 0x0014FFFA.
        const Vec3 p = restPosition(x);
        return packHighLow(truncated(2.0f * p.x), truncated(2.0f * p.z));
    }
    case 8:
        return highWord(truncated(2.0f * restPosition(x).y));
    case 12:
        // The added half turn moves the range from -32768..32768 to 0..65536; high 0 and low 1
        // give 32768.
        return angleUnits(std::atan2(float(high), float(low))) + 0x8000;
    case 13:
        // The length goes into the high half: 3 and 4 give 5, returned as 327680.
        return highWord(truncated(float(std::hypot(double(high), double(low)))));
    case 14:
        // Unlike 12, this takes x and y as whole ints and adds no half turn, so the angle can be
        // negative.
        return angleUnits(std::atan2(float(x), float(y)));
    case 15:
        return truncated(float(std::hypot(double(x), double(y))));
    case 70:
        return 254;
    case 74:
    case 75:
        return 1;
    default:
        break;
    }
    if (!isSilentQuery(kind))
        writeMessage(Level::Debug, Source::Script,
                     QStringLiteral("GET unknown constant %1").arg(kind));
    return 0;
}

int portValue(int kind)
{
    if (kind == 70)
        return 254;
    if (!isSilentPort(kind))
        writeMessage(Level::Debug, Source::None,
                     QStringLiteral("GET_VALUE_FROM_PORT: opération non gérée : ")
                         + QLatin1String(queryConstantName(kind)));
    return 0;
}

} // namespace ORVA
