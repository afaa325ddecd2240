/*
 * Turns Lua calls into animation commands and flags on the pieces of the model. A piece function
 * reads its arguments, resolves the piece number through the main UnitScript, clears the Lua stack
 * and then acts through PieceAnimation or on the mesh's flags. Reading has to come before
 * lua_settop(L, 0), which discards the arguments, and results are pushed after it. Some axes
 * change sign on the way: X for moves, Z for turns and Y for spins.
 */
#include "unitfunctions.h"

#include "luaboundary.h"
#include "lualibrary.h"
#include "pieceanimation.h"
#include "scriptmessages.h"
#include "unitscript.h"

#include "mesh/mesh.h"

namespace ORVA {

namespace {

enum Axis
{
    X = 0,
    Y = 1,
    Z = 2
};

// Numbers are cut towards zero, as lua_tointeger does; those beyond int (2^32, 1e300) and NaN
// name no piece, where a cast would make them piece 0.
Mesh* pieceArgument(lua_State* L, int index)
{
    const lua_Number number = lua_tonumber(L, index);
    // Written so that NaN, for which both comparisons are false, fails the test. -0.5 passes and
    // is cut to piece 0; -1 and 2147483648 do not pass.
    if (!(number > -1.0 && number < 2147483648.0))
        return nullptr;
    return UnitScript::instance()->piece(int(number));
}

float number(lua_State* L, int index)
{
    return float(lua_tonumber(L, index));
}

// The axis record named by arguments 2 (piece) and 3 (axis), null for none.
AxisAnimation* axisArguments(lua_State* L, int* axisNumber = nullptr)
{
    Mesh* part = pieceArgument(L, 2);
    // The range is checked before the value indexes part->axis. A missing axis reads as 0, which
    // is X.
    const lua_Integer axis = lua_tointeger(L, 3);
    if (!part || axis < X || axis > Z)
        return nullptr;
    if (axisNumber)
        *axisNumber = int(axis);
    // This points into the mesh, not into Lua's memory, so it outlives the clearing of the stack.
    return &part->axis[axis];
}

float negatedOn(int axis, int negatedAxis, float value)
{
    return axis == negatedAxis ? -value : value;
}

int isTurning(lua_State* L)
{
    AxisAnimation* a = axisArguments(L);
    lua_settop(L, 0);
    lua_pushboolean(L, a && PieceAnimation::isTurning(*a));
    return 1;
}

int isMoving(lua_State* L)
{
    AxisAnimation* a = axisArguments(L);
    lua_settop(L, 0);
    lua_pushboolean(L, a && PieceAnimation::isMoving(*a));
    return 1;
}

int move(lua_State* L)
{
    int axis = 0;
    AxisAnimation* a = axisArguments(L, &axis);
    // A target of 5 becomes -5 on axis 0 and stays 5 on axes 1 and 2. When no record was found,
    // axis is still 0 and the result goes unused.
    const float target = negatedOn(axis, X, number(L, 4));
    const float speed = number(L, 5);
    lua_settop(L, 0);
    if (a)
        PieceAnimation::move(*a, target, speed);
    return 0;
}

int explode(lua_State* L)
{
    Mesh* part = pieceArgument(L, 2);
    const int flags = int(lua_tointeger(L, 3));
    lua_settop(L, 0);
    if (part)
        PieceAnimation::explode(*part, flags);
    return 0;
}

int turn(lua_State* L)
{
    int axis = 0;
    AxisAnimation* a = axisArguments(L, &axis);
    // Turns flip Z instead: 90 on axis 2 is passed on as -90, on axis 0 as 90.
    const float angle = negatedOn(axis, Z, number(L, 4));
    const float speed = number(L, 5);
    lua_settop(L, 0);
    if (a)
        PieceAnimation::turn(*a, angle, speed);
    return 0;
}

int getValueFromPort(lua_State* L)
{
    const int kind = int(lua_tointeger(L, 2));
    lua_settop(L, 0);
    lua_pushinteger(L, portValue(kind));
    return 1;
}

int spin(lua_State* L)
{
    int axis = 0;
    AxisAnimation* a = axisArguments(L, &axis);
    // Only the speed changes sign, on axis 1; the acceleration is passed on as given.
    const float speed = negatedOn(axis, Y, number(L, 4));
    const float acceleration = number(L, 5); // 0 when nil or missing
    lua_settop(L, 0);
    if (a)
        PieceAnimation::spin(*a, speed, acceleration);
    return 0;
}

int stopSpin(lua_State* L)
{
    AxisAnimation* a = axisArguments(L);
    const float deceleration = number(L, 4);
    lua_settop(L, 0);
    if (a)
        PieceAnimation::stopSpin(*a, deceleration);
    return 0;
}

// The flag and its new state are template parameters, so each combination is a function of its own
// that luaBoundary can take. hide sets PIECE_HIDDEN and show clears it, and the other bits stay as
// they were.
template <uint32_t flag, bool set>
int setScriptFlag(lua_State* L)
{
    Mesh* part = pieceArgument(L, 2);
    lua_settop(L, 0);
    if (part)
        part->scriptFlags = set ? part->scriptFlags | flag : part->scriptFlags & ~flag;
    return 0;
}

int emitSfx(lua_State* L)
{
    pieceArgument(L, 3); // effects belong to the game: the piece is looked up and left alone
    lua_settop(L, 0);
    return 0;
}

int movePieceNow(lua_State* L)
{
    int axis = 0;
    AxisAnimation* a = axisArguments(L, &axis);
    // This must keep the sign rule of move(), so that one number means the same place in both.
    const float position = negatedOn(axis, X, number(L, 4));
    lua_settop(L, 0);
    if (a)
        PieceAnimation::moveNow(*a, position);
    return 0;
}

int turnPieceNow(lua_State* L)
{
    int axis = 0;
    AxisAnimation* a = axisArguments(L, &axis);
    // The sign rule of turn() applies here for the same reason.
    const float angle = negatedOn(axis, Z, number(L, 4));
    lua_settop(L, 0);
    if (a)
        PieceAnimation::turnNow(*a, angle);
    return 0;
}

int get(lua_State* L)
{
    const int kind = int(lua_tointeger(L, 2));
    const int x = int(lua_tointeger(L, 3));
    const int y = int(lua_tointeger(L, 4));
    lua_settop(L, 0);
    lua_pushinteger(L, queryValue(kind, x, y));
    return 1;
}

// Values of the unit in a game, transport and the like: accepted and ignored.
int ignored(lua_State* L)
{
    lua_settop(L, 0);
    return 0;
}

int unitPosition(lua_State* L)
{
    lua_settop(L, 0);
    pushVector(L, Vec3());
    return 1;
}

int setScriptValue(lua_State* L)
{
    // lua_tolstring is used only on strings and numbers, and turns a number on the stack into a
    // string. A table, nil or boolean gives an empty name of length 0.
    const int type = lua_type(L, 2);
    size_t length = 0;
    const char* name =
        type == LUA_TSTRING || type == LUA_TNUMBER ? lua_tolstring(L, 2, &length) : "";
    // lua_tointeger gives 0 for a boolean, so booleans are read separately and true becomes 1.
    const int value = lua_isboolean(L, 3) ? lua_toboolean(L, 3) : int(lua_tointeger(L, 3));
    // No more of the name is converted than a message can show.
    const QString text =
        QStringLiteral("setReturnValue(\"%1\", %2)")
            .arg(QString::fromLatin1(name, qsizetype(qMin(length, size_t(MAX_MESSAGE_LENGTH)))))
            .arg(value);
    // The name points into Lua's memory; by now it has been copied into text, so the stack can be
    // cleared.
    lua_settop(L, 0);
    writeMessage(Level::Debug, Source::Script, text);
    return 0;
}

} // namespace

void registerUnitFunctions(lua_State* L)
{
    // Names may share a function: four of them lead to ignored(), while show, hide and the cache
    // and shade pairs are instances of setScriptFlag.
    static const luaL_Reg functions[] = {
        {"is_turning", luaBoundary<isTurning>},
        {"is_moving", luaBoundary<isMoving>},
        {"move", luaBoundary<move>},
        {"explode", luaBoundary<explode>},
        {"turn", luaBoundary<turn>},
        {"get_value_from_port", luaBoundary<getValueFromPort>},
        {"spin", luaBoundary<spin>},
        {"stop_spin", luaBoundary<stopSpin>},
        {"show", luaBoundary<setScriptFlag<PIECE_HIDDEN, false>>},
        {"hide", luaBoundary<setScriptFlag<PIECE_HIDDEN, true>>},
        {"emit_sfx", luaBoundary<emitSfx>},
        {"move_piece_now", luaBoundary<movePieceNow>},
        {"turn_piece_now", luaBoundary<turnPieceNow>},
        {"get", luaBoundary<get>},
        {"set_value", luaBoundary<ignored>},
        {"set", luaBoundary<ignored>},
        {"attach_unit", luaBoundary<ignored>},
        {"drop_unit", luaBoundary<ignored>},
        {"unit_position", luaBoundary<unitPosition>},
        {"cache", luaBoundary<setScriptFlag<PIECE_DONT_CACHE, false>>},
        {"dont_cache", luaBoundary<setScriptFlag<PIECE_DONT_CACHE, true>>},
        {"shade", luaBoundary<setScriptFlag<PIECE_DONT_SHADE, false>>},
        {"dont_shade", luaBoundary<setScriptFlag<PIECE_DONT_SHADE, true>>},
        {"set_script_value", luaBoundary<setScriptValue>},
    };
    for (const luaL_Reg& function : functions)
        lua_register(L, function.name, function.func);
}

} // namespace ORVA
