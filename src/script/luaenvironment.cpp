/*
 * Fills a unit script's Lua state with the globals it expects: the Spring and UnitScript
 * functions, the constant tables, the unit definitions, and the include, random and pattern
 * functions. The four install steps run over a state whose math and string libraries are already
 * open. A function that needs its script gets the LuaUnitScript pointer as its first upvalue,
 * checks its arguments and then acts on the script's pose, threads, or effect and message sinks.
 * Pieces and axes count from 1 in Lua and from 0 in the pose. Sleep and the waits note in the
 * current Thread what it waits for, then yield its coroutine.
 */
#include "luaenvironment.h"

#include "luasandbox.h"
#include "luaunitscript.h"
#include "scriptsource.h"

#include "formats/gamefolder.h"

#include <lua.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// 4 MiB. loadFile gives a larger file the same "cannot include" error as a missing one.
constexpr qint64 MAX_INCLUDE_BYTES = 4 << 20;
// Converts a script's milliseconds into whole frames at 30 frames a second; sleep divides by it.
constexpr double FRAME_MS = 33.0;
// The same 3000 that start() hands to a COB script through SetMaxReloadTime, so both kinds of
// script time their restore delays alike.
constexpr int LONGEST_RELOAD_MS = 3000;
// Registry key of the table of include results. installLibraries creates the table and include
// reads and fills it, so the results last as long as the Lua state.
const char* const INCLUDED = "veldrimax.included";

// The cast is unchecked: it holds only for closures whose first upvalue is the script pointer, as
// setFunction makes them. A function pushed with lua_pushcfunction, or one with another first
// upvalue such as boundedPattern or springStub, must not call this.
LuaUnitScript& self(lua_State* L)
{
    return *static_cast<LuaUnitScript*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// Works on the table at the top of the stack. lua_setfield pops the number, so the table is on top
// again and calls can follow one another.
void setNumber(lua_State* L, const char* name, double value)
{
    lua_pushnumber(L, value);
    lua_setfield(L, -2, name);
}

// A table whose missing entries read 0 (CMD.*: command numbers the viewer never sends).
int zero(lua_State* L)
{
    lua_pushinteger(L, 0);
    return 1;
}

int nothing(lua_State*)
{
    return 0;
}

// A stand-in for something of the game the viewer does not have: it can be called (giving
// nothing) and indexed (giving another stand-in), so that scripts reaching into it go on.
void pushDummy(lua_State* L);

int dummyIndex(lua_State* L)
{
    pushDummy(L);
    return 1;
}

void pushDummy(lua_State* L)
{
    lua_newtable(L);
    if (luaL_newmetatable(L, "veldrimax.dummy")) {
        lua_pushcfunction(L, dummyIndex);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, nothing);
        lua_setfield(L, -2, "__call");
    }
    lua_setmetatable(L, -2);
}

// Gives the table at the top of the stack a metatable of its own with this __index. The function
// is pushed without upvalues, so it must do without self(), as zero and dummyIndex do.
void setMetaIndex(lua_State* L, lua_CFunction index)
{
    lua_newtable(L);
    lua_pushcfunction(L, index);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
}

// The file `relative` of `folder`, its names in any case as the game's file system takes them,
// when it lies inside the folder; empty otherwise.
QString confinedFile(const QString& folder, const QString& relative)
{
    if (folder.isEmpty())
        return {};
    // The spelling found on disk is made relative to the folder again, so a name matched in
    // another case passes through the same ORVA::confinedFile call as a name used as written.
    const QString found = GameFolder::findFile(folder, relative);
    return ORVA::confinedFile(folder,
                              found.isEmpty() ? relative : QDir(folder).relativeFilePath(found));
}

} // namespace

// The functions a Lua unit script calls. Each reaches its script through its first upvalue.
class LuaEnvironment
{
public:
    static void install(LuaUnitScript& s);

private:
    using Thread = LuaUnitScript::Thread;

    // Stores the function in the table at the top of the stack and leaves that table there. The
    // script pointer is bound as upvalue 1, where self() looks for it. It is a light userdata, so
    // Lua neither owns nor frees the script.
    static void setFunction(lua_State* L, LuaUnitScript& s, const char* name, lua_CFunction f)
    {
        lua_pushlightuserdata(L, &s);
        lua_pushcclosure(L, f, 1);
        lua_setfield(L, -2, name);
    }

    // Argument `index` as a model part (pieces count from 1); raises an error for none.
    static int part(lua_State* L, int index)
    {
        // With 5 pieces, Lua's 1 to 5 become 0 to 4, and 0 or 6 raises an error. luaL_error does
        // not return, so callers can use the result as an index without another check. The message
        // adds the 1 back to show the number the script wrote.
        const int p = int(luaL_checkinteger(L, index)) - 1;
        if (p < 0 || p >= self(L).pose.pieceCount())
            luaL_error(L, "there is no piece %d", p + 1);
        return p;
    }
    static int axis(lua_State* L, int index)
    {
        // x_axis, y_axis and z_axis are 1, 2 and 3 in Lua, and become the pose's 0, 1 and 2.
        const int a = int(luaL_checkinteger(L, index)) - 1;
        if (a < 0 || a > 2)
            luaL_error(L, "there is no axis %d", a + 1);
        return a;
    }
    static float number(lua_State* L, int index, double fallback)
    {
        // A missing or nil argument takes the fallback, while a value of another type raises Lua's
        // usual argument error. NaN and infinity are refused here, before they can enter the pose
        // or the sleep arithmetic.
        const double v = luaL_optnumber(L, index, fallback);
        if (!std::isfinite(v))
            luaL_error(L, "argument %d is not a finite number", index);
        return float(v);
    }

    static int piece(lua_State* L);
    template <GameAnimation::Kind kind>
    static int turnOrMove(lua_State* L);
    static int spin(lua_State* L);
    static int stopSpin(lua_State* L);
    template <GameAnimation::Kind kind>
    static int isIn(lua_State* L);
    static int show(lua_State* L);
    static int hide(lua_State* L);
    static int setVisibility(lua_State* L);
    static int showFlare(lua_State* L);
    static int emitSfx(lua_State* L);
    static int explode(lua_State* L);
    static int getUnitValue(lua_State* L);
    static int setUnitValue(lua_State* L);
    static int pieceTranslation(lua_State* L);
    static int pieceRotation(lua_State* L);
    static int piecePosDir(lua_State* L);
    static int longestReloadTime(lua_State* L);
    static int activeUnit(lua_State* L);
    static int scriptEnvironment(lua_State* L);
    static int callAsUnit(lua_State* L);

    static int startThread(lua_State* L);
    static int sleep(lua_State* L);
    static int signal(lua_State* L);
    static int setSignalMask(lua_State* L);
    template <GameAnimation::Kind kind>
    static int waitFor(lua_State* L);
    // Both arguments are stack indices. Neither value is popped or converted.
    static bool masksMatch(lua_State* L, int mask, int signal);
    // The thread that runs this code; raises an error outside a thread of the unit.
    static Thread* runningThread(lua_State* L, const char* function);

    static int include(lua_State* L);
    static int vfsInclude(lua_State* L);
    static int vfsFileExists(lua_State* L);

    static int boundedPattern(lua_State* L);
    static void boundPatterns(lua_State* L);
    static int random(lua_State* L);
    static int randomSeed(lua_State* L);
    // op selects the operation at compile time: 0 is and, 1 is or, 2 is xor and 3 is not.
    template <int op>
    static int bits(lua_State* L);

    static int springIndex(lua_State* L);
    static int springStub(lua_State* L);
    static int echo(lua_State* L);
    static int gameFrame(lua_State* L);
    static int unitHealth(lua_State* L);
    static int unitStates(lua_State* L);
    static int threeZeros(lua_State* L);
    static int direction(lua_State* L);
    static int yes(lua_State* L);
    static int no(lua_State* L);
    static int emptyTable(lua_State* L);
    static int one(lua_State* L);

    static void installUnitFunctions(lua_State* L, LuaUnitScript& s);
    static void installSpring(lua_State* L, LuaUnitScript& s);
    static void installConstants(lua_State* L);
    static void installDefinitions(lua_State* L, LuaUnitScript& s);
    static void installLibraries(lua_State* L, LuaUnitScript& s);
};

void installLuaEnvironment(LuaUnitScript& script)
{
    LuaEnvironment::install(script);
}

// --- pieces and their animation ---

int LuaEnvironment::piece(lua_State* L)
{
    // Takes any number of names and returns one piece number for each, in the same order, so a
    // script can write local a, b = piece("a", "b"). One unknown name raises an error for the
    // whole call.
    LuaUnitScript& s = self(L);
    const int count = lua_gettop(L);
    for (int i = 1; i <= count; ++i) {
        // No value with a destructor may live here: the error below jumps over this frame.
        const QLatin1String name(luaL_checkstring(L, i));
        int found = -1;
        const std::vector<GameModel::Part>& parts = s.gameModel.parts;
        // Stops at the first match, so of two parts that share a name the one with the lower index
        // is used. Case is ignored only when the model asks for it through namesAnyCase.
        for (size_t k = 0; k < parts.size() && found < 0; ++k)
            if (parts[k].name == name
                || (s.gameModel.namesAnyCase
                    && parts[k].name.compare(name, Qt::CaseInsensitive) == 0))
                found = int(k);
        if (found < 0)
            return luaL_error(L, "piece not found: %s", lua_tostring(L, i));
        // Plus 1 because part() takes 1 off again when the number comes back as an argument.
        lua_pushinteger(L, found + 1);
    }
    return count;
}

// Turn(piece, axis, angle [, speed]) and Move(piece, axis, position [, speed]): without a
// speed, at once.
template <GameAnimation::Kind kind>
int LuaEnvironment::turnOrMove(lua_State* L)
{
    const int p = part(L, 1), a = axis(L, 2);
    const float destination = number(L, 3, 0), speed = number(L, 4, 0);
    GameAnimation& pose = self(L).pose;
    const bool turning = kind == GameAnimation::Kind::Turn;
    // A missing speed falls back to 0, so an explicit 0 also sets the piece at once instead of
    // starting an animation.
    if (speed == 0.0f)
        turning ? pose.turnNow(p, a, destination) : pose.moveNow(p, a, destination);
    else
        turning ? pose.turn(p, a, destination, speed) : pose.move(p, a, destination, speed);
    return 0;
}

int LuaEnvironment::spin(lua_State* L)
{
    const int p = part(L, 1), a = axis(L, 2);
    // The two numbers are the speed and the acceleration arguments of the script call, passed on
    // unchanged, with 0 for either one left out.
    self(L).pose.spin(p, a, number(L, 3, 0), number(L, 4, 0));
    return 0;
}

int LuaEnvironment::stopSpin(lua_State* L)
{
    const int p = part(L, 1), a = axis(L, 2);
    self(L).pose.stopSpin(p, a, number(L, 3, 0));
    return 0;
}

// Answers from the same pose.has test that waitFor uses, so IsInTurn is true exactly when
// WaitForTurn would suspend the thread at that moment.
template <GameAnimation::Kind kind>
int LuaEnvironment::isIn(lua_State* L)
{
    const int p = part(L, 1), a = axis(L, 2);
    lua_pushboolean(L, self(L).pose.has(p, a, kind));
    return 1;
}

int LuaEnvironment::show(lua_State* L)
{
    self(L).pose.setVisible(part(L, 1), true);
    return 0;
}

int LuaEnvironment::hide(lua_State* L)
{
    self(L).pose.setVisible(part(L, 1), false);
    return 0;
}

int LuaEnvironment::setVisibility(lua_State* L)
{
    self(L).pose.setVisible(part(L, 1), lua_toboolean(L, 2));
    return 0;
}

int LuaEnvironment::showFlare(lua_State* L)
{
    self(L).emitEffect(GameEffect::Flare, part(L, 1), 0);
    return 0;
}

int LuaEnvironment::emitSfx(lua_State* L)
{
    // Checked ahead of the type so that a bad piece number is the error reported first.
    const int p = part(L, 1);
    // A CEG named by its string counts as the unit's first custom effect.
    const int type = lua_type(L, 2) == LUA_TSTRING ? 1024 : toWord(luaL_checknumber(L, 2));
    self(L).emitEffect(GameEffect::Sfx, p, type);
    return 0;
}

int LuaEnvironment::explode(lua_State* L)
{
    // The flags are optional: Explode(p) sends 0, which is also the value of SFX.FALL.
    self(L).emitEffect(GameEffect::Explode, part(L, 1), toWord(luaL_optnumber(L, 2, 0)));
    return 0;
}

int LuaEnvironment::getUnitValue(lua_State* L)
{
    const int kind = toWord(luaL_checknumber(L, 1));
    int32_t p[4];
    // The four parameters sit at stack positions 2 to 5. Those left out read as 0, so unitValue
    // gets a full array whatever the script passed.
    for (int i = 0; i < 4; ++i)
        p[i] = toWord(luaL_optnumber(L, i + 2, 0));
    lua_pushinteger(L, self(L).unitValue(kind, p));
    return 1;
}

int LuaEnvironment::setUnitValue(lua_State* L)
{
    const int kind = toWord(luaL_checknumber(L, 1));
    // Scripts may pass true or false for on/off values, which become 1 and 0. Anything else must
    // be a number.
    int32_t value =
        lua_isboolean(L, 2) ? (lua_toboolean(L, 2) ? 1 : 0) : toWord(luaL_checknumber(L, 2));
    // The first number goes to the high 16 bits and the second to the low 16. For example, 100 and
    // 200 give 100 · 65536 + 200 = 6553800. The mask keeps a negative second number from
    // overwriting the high half: −1 contributes only 0xFFFF. The shift is done unsigned so that a
    // negative first number is well defined.
    if (lua_isnumber(L, 3)) // x and z, packed
        value = int32_t((uint32_t(value) << 16) | (uint32_t(toWord(lua_tonumber(L, 3))) & 0xFFFFu));
    self(L).setUnitValue(kind, value);
    return 0;
}

int LuaEnvironment::pieceTranslation(lua_State* L)
{
    const GameAnimation::Pose& pose = self(L).pose.pose(part(L, 1));
    // Pushes the stored offsets for x, y and z as they are. The returned count has to match the
    // number of values pushed.
    for (const float v : pose.move)
        lua_pushnumber(L, v);
    return 3;
}

int LuaEnvironment::pieceRotation(lua_State* L)
{
    const GameAnimation::Pose& pose = self(L).pose.pose(part(L, 1));
    for (const float v : pose.rot)
        lua_pushnumber(L, v);
    return 3;
}

// The piece's origin in the unit's space, and the front as the direction.
int LuaEnvironment::piecePosDir(lua_State* L)
{
    LuaUnitScript& s = self(L);
    // One function serves two signatures. UnitScript.GetPiecePosDir(3) has the piece at position
    // 1, while Spring.GetUnitPiecePosDir(1, 3) has the unit first and the piece at position 2.
    const int index = lua_gettop(L) >= 2 ? 2 : 1; // Spring.GetUnitPiecePosDir(unit, piece)
    const Vec3 at = s.gameModel.origin(s.pose, part(L, index));
    for (const float v : {at.x, at.y, at.z, 0.0f, 0.0f, 1.0f})
        lua_pushnumber(L, v);
    return 6;
}

int LuaEnvironment::longestReloadTime(lua_State* L)
{
    lua_pushinteger(L, LONGEST_RELOAD_MS);
    return 1;
}

int LuaEnvironment::activeUnit(lua_State* L)
{
    // Reads the global that installDefinitions sets to 1, so the answer agrees with what the
    // script sees as unitID.
    lua_getglobal(L, "unitID");
    return 1;
}

int LuaEnvironment::scriptEnvironment(lua_State* L)
{
    // The script's environment is the state's table of globals. A unit ID passed in is ignored, as
    // there is one unit.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    return 1;
}

// CallAsUnit(unitID, f, …): the viewer has one unit.
int LuaEnvironment::callAsUnit(lua_State* L)
{
    luaL_checktype(L, 2, LUA_TFUNCTION);
    // The stack holds the unit ID, the function and its arguments, so CallAsUnit(1, f, a, b) has 4
    // entries and calls f with 2. Afterwards only the unit ID lies below the results, hence the
    // count less 1. The function runs under lua_call, which a Lua 5.1 coroutine cannot yield
    // across, so it has to finish without sleeping or waiting.
    const int before = lua_gettop(L);
    lua_call(L, before - 2, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// --- threads ---

// The new thread runs at once, until it first sleeps or waits.
int LuaEnvironment::startThread(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    LuaUnitScript& s = self(L);
    Thread* t = s.newThread();
    if (!t)
        return luaL_error(L, "more threads than a unit may have");
    // The function and its arguments move together to the new coroutine's stack. StartThread(f, 1,
    // 2) moves 3 values and resumes with 2 arguments, as the function itself is not counted.
    // Because resume runs inside this call, whatever the new thread does before its first wait has
    // happened before the caller's next statement.
    const int count = lua_gettop(L);
    lua_xmove(L, t->co, count);
    s.resume(*t, count - 1);
    return 0;
}

LuaUnitScript::Thread* LuaEnvironment::runningThread(lua_State* L, const char* function)
{
    // Comparing the coroutine matters as well as having a current thread. Inside a coroutine the
    // script made itself, L differs from t->co, and a yield would return to whoever resumed that
    // coroutine instead of to the unit's scheduler.
    Thread* t = self(L).current;
    if (!t || t->co != L)
        luaL_error(L, "%s is called outside a thread", function);
    return t;
}

int LuaEnvironment::sleep(lua_State* L)
{
    LuaUnitScript& s = self(L);
    Thread* t = runningThread(L, "Sleep");
    const double ms = number(L, 1, 0);
    // The thread's record is filled in before the yield, since nothing in this function runs after
    // it.
    t->state = Thread::Sleeping;
    // Whole frames, rounded down, but at least one: Sleep(1000) gives 1000 / 33 = 30 frames,
    // Sleep(100) gives 3, and Sleep(0) gives 1. Without the minimum a loop around Sleep(0) would
    // be due again in the same frame. The upper bound keeps the conversion to int in range for
    // huge times.
    t->wake = s.frameNumber + std::max(1, int(std::min(ms / FRAME_MS, 1e9)));
    // A rising number for each sleep, which tells apart threads due on the same frame by the order
    // in which they went to sleep.
    t->order = ++s.sleepSerial;
    // In Lua 5.1 a C function may call lua_yield only as its return expression. The 0 means that
    // no values are handed to the resumer.
    return lua_yield(L, 0);
}

template <GameAnimation::Kind kind>
int LuaEnvironment::waitFor(lua_State* L)
{
    Thread* t = runningThread(L, kind == GameAnimation::Kind::Turn ? "WaitForTurn" : "WaitForMove");
    const int p = part(L, 1), a = axis(L, 2);
    // With no such animation on that piece and axis the script goes straight on without giving up
    // its frame. The piece and axis are checked before this, so a wrong number raises an error
    // instead of passing as finished.
    if (!self(L).pose.has(p, a, kind))
        return 0;
    // The state says which kind of animation is awaited, and part and axis say where. All three
    // are needed to tell when this thread may run again.
    t->state = kind == GameAnimation::Kind::Turn ? Thread::WaitingTurn : Thread::WaitingMove;
    t->part = p;
    t->axis = a;
    return lua_yield(L, 0);
}

// Numbers are bit masks; any other value matches only itself.
bool LuaEnvironment::masksMatch(lua_State* L, int mask, int signal)
{
    // A shared bit is enough: Signal(6) ends a thread with mask 4, as 6 & 4 = 4, while Signal(2)
    // leaves it alone. A signal or mask of 0 matches no number. The types are tested with
    // lua_type, so the string "4" does not count as the number 4, and the raw comparison calls no
    // metamethod.
    if (lua_type(L, mask) == LUA_TNUMBER && lua_type(L, signal) == LUA_TNUMBER)
        return (int64_t(lua_tonumber(L, mask)) & int64_t(lua_tonumber(L, signal))) != 0;
    return lua_rawequal(L, mask, signal) != 0;
}

// Ends the threads that sleep or wait with a matching mask; the caller goes on.
int LuaEnvironment::signal(lua_State* L)
{
    luaL_checkany(L, 1);
    LuaUnitScript& s = self(L);
    for (const std::unique_ptr<Thread>& t : s.threads) {
        // A thread that never set a mask holds LUA_NOREF and cannot be ended by a signal. Threads
        // in the Running state are passed over too, which is how a script can signal its own mask
        // and then carry on.
        if (t->state == Thread::Running || t->state == Thread::Done || t->maskRef == LUA_NOREF)
            continue;
        // The mask is pushed on top for the comparison at −1, with the signal still at 1. It must
        // be popped each time round, or the stack would grow with the number of threads.
        lua_rawgeti(L, LUA_REGISTRYINDEX, t->maskRef);
        // Only the state changes here. The thread list is neither added to nor shortened, so the
        // loop over it stays valid.
        if (masksMatch(L, -1, 1))
            t->state = Thread::Done;
        lua_pop(L, 1);
    }
    return 0;
}

int LuaEnvironment::setSignalMask(lua_State* L)
{
    luaL_checkany(L, 1);
    // The mask belongs to the thread that calls this, so a script sets it at the top of the
    // thread's function, not before StartThread.
    Thread* t = runningThread(L, "SetSignalMask");
    ORVA::EngineAllocations engine(L);
    // The old reference is released first, so that changing masks in a loop does not fill the
    // registry. luaL_unref ignores LUA_NOREF, which covers a thread's first mask.
    luaL_unref(L, LUA_REGISTRYINDEX, t->maskRef);
    lua_pushvalue(L, 1);
    // The registry reference keeps a table or string used as a mask alive while the thread is
    // suspended. luaL_ref pops the copy pushed above.
    t->maskRef = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

// --- files ---

namespace {

// Pushes the chunk of the file `relative` of `folder` (root: of the folder above it), or an
// error message; returns the status. Its C++ values are gone before the caller raises an error.
int loadFile(lua_State* L, const QString& folder, const char* relative, bool root)
{
    QByteArray text, chunk;
    {
        const QString name = QString::fromLatin1(relative);
        // The root of the game folder is taken as the parent of the scripts folder. The inner
        // block closes the file and releases the names before the text is compiled.
        const QString path = confinedFile(root ? QFileInfo(folder).path() : folder, name);
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > MAX_INCLUDE_BYTES) {
            lua_pushfstring(L, "cannot include %s%s", root ? "" : "scripts/", relative);
            return LUA_ERRFILE;
        }
        text = file.readAll();
        // The leading @ tells Lua that the chunk name is a file name, so errors read as
        // scripts/x.lua:12: and not as a quoted piece of source.
        chunk = QByteArrayLiteral("@") + (root ? "" : "scripts/") + relative;
    }
    return ORVA::loadText(L, text.constData(), size_t(text.size()), chunk.constData());
}

} // namespace

// include("x.lua"): scripts/x.lua, run once; later includes give its first result again.
int LuaEnvironment::include(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    // Drops extra arguments so that the table of results is sure to land at index 2, which the
    // lookups below use as a fixed position.
    lua_settop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, INCLUDED);
    lua_getfield(L, 2, name);
    if (!lua_isnil(L, -1))
        return 1;
    lua_pop(L, 1);
    // A nonzero status leaves the message on top of the stack, which is what lua_error raises.
    if (loadFile(L, self(L).scripts, name, false) != 0)
        return lua_error(L);
    lua_call(L, 0, 1);
    // A file that returns nothing is remembered as true. Storing nil would leave no entry, and the
    // next include would run the file again.
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, 2, name);
    return 1;
}

// VFS.Include(path): a file of the game folder, from its root.
int LuaEnvironment::vfsInclude(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    // Unlike include, nothing is remembered: the file is read and run at each call, and all its
    // results are passed back.
    if (loadFile(L, self(L).scripts, name, true) != 0)
        return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    // Only the name at position 1 lies below the results, so it is taken off the count.
    return lua_gettop(L) - 1;
}

int LuaEnvironment::vfsFileExists(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    const bool exists =
        !confinedFile(QFileInfo(self(L).scripts).path(), QString::fromLatin1(name)).isEmpty();
    lua_pushboolean(L, exists);
    return 1;
}

// --- numbers and texts ---

// string.find, match, gmatch and gsub, refused when the pattern could take longer than a frame:
// Lua matches patterns in C, out of reach of the instruction budget, and each quantifier can
// multiply the work by the subject's length.
int LuaEnvironment::boundedPattern(lua_State* L)
{
    constexpr double MOST_STEPS = 1e8;
    size_t subject = 0, pattern = 0;
    luaL_checklstring(L, 1, &subject);
    const char* p = luaL_checklstring(L, 2, &pattern);
    const bool plain = lua_toboolean(L, 4) && lua_isnumber(L, 3);
    int quantifiers = 0;
    // A % escapes the character after it, so "a%-b*" counts one quantifier, not two. Those inside
    // a [set] are counted as well, which makes the estimate higher, never lower.
    for (size_t i = 0; i < pattern; ++i) {
        if (p[i] == '%')
            ++i;
        else if (p[i] == '*' || p[i] == '+' || p[i] == '-' || p[i] == '?')
            ++quantifiers;
    }
    // The estimate is (length + 1) to the power quantifiers + 1. For a text of 999 characters, one
    // quantifier gives 1000² = 1e6 and is allowed, while two give 1000³ = 1e9 and are refused.
    if (!plain && std::pow(double(subject) + 1.0, quantifiers + 1) > MOST_STEPS)
        return luaL_error(L, "pattern too costly for a text of %d characters", int(subject));
    // Upvalue 1 is the original library function. It goes below the untouched arguments, and after
    // the call the stack holds nothing but its results, so all of them are returned.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void LuaEnvironment::boundPatterns(lua_State* L)
{
    lua_getglobal(L, "string");
    // Replaces the entries in the string table itself. Lua's string methods look functions up in
    // the same table, so text:find(p) is bounded as well.
    for (const char* name : {"find", "match", "gmatch", "gsub"}) {
        lua_getfield(L, -1, name);
        lua_pushcclosure(L, boundedPattern, 1);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

// math.random from the script's own generator, so that a run can be repeated.
int LuaEnvironment::random(lua_State* L)
{
    LuaUnitScript& s = self(L);
    const int count = lua_gettop(L);
    if (count == 0) {
        // The integer runs from 0 to 0x3FFFFFFF and the divisor is one more than that maximum, so
        // the result can be 0 but never reaches 1, as scripts expect of math.random().
        lua_pushnumber(L, s.GameScript::random(0, 0x3FFFFFFF) / double(0x40000000));
        return 1;
    }
    // One argument is the upper end, with 1 as the lower: random(6) gives 1 to 6 and random(3, 5)
    // gives 3 to 5, both ends included. An empty interval raises an error, where
    // GameScript::random would quietly return low.
    const int32_t low = count >= 2 ? toWord(luaL_checknumber(L, 1)) : 1;
    const int32_t high = toWord(luaL_checknumber(L, count >= 2 ? 2 : 1));
    luaL_argcheck(L, low <= high, count, "interval is empty");
    lua_pushinteger(L, s.GameScript::random(low, high));
    return 1;
}

int LuaEnvironment::randomSeed(lua_State* L)
{
    // Setting the lowest bit means the generator never gets a seed of 0. It also means that 4 and
    // 5 start the same sequence.
    self(L).setSeed(uint32_t(toWord(luaL_checknumber(L, 1))) | 1u);
    return 0;
}

// Folds the arguments from left to right on 32-bit words: bit_and(12, 10) is 8, bit_or gives 14
// and bit_xor gives 6. The result is read as a signed word, so bit_inv(0) is −1.
template <int op>
int LuaEnvironment::bits(lua_State* L)
{
    const int count = lua_gettop(L);
    uint32_t value = uint32_t(toWord(luaL_checknumber(L, 1)));
    if (op == 3)
        value = ~value;
    for (int i = 2; i <= count; ++i) {
        const uint32_t v = uint32_t(toWord(luaL_checknumber(L, i)));
        value = op == 0 ? (value & v) : op == 1 ? (value | v) : (value ^ v);
    }
    lua_pushnumber(L, double(int32_t(value)));
    return 1;
}

// --- the rest of the game, as the viewer answers it ---

// Spring.X that the viewer does not know: reported once, then a stand-in that does nothing (a
// getter gives 0).
int LuaEnvironment::springIndex(lua_State* L)
{
    const char* name = luaL_checkstring(L, 2);
    LuaUnitScript& s = self(L);
    s.reportOnce(QStringLiteral("Spring.") + QLatin1String(name),
                 QStringLiteral("%1: Spring.%2 is not played by the viewer; it does nothing")
                     .arg(s.file, QLatin1String(name)));
    lua_pushboolean(L, std::strncmp(name, "Get", 3) == 0);
    lua_pushcclosure(L, springStub, 1);
    // One copy is stored in the Spring table and the other is returned. The next use finds the
    // stored entry, so __index is not called again for that name.
    lua_pushvalue(L, -1);
    lua_setfield(L, 1, name);
    return 1;
}

int LuaEnvironment::springStub(lua_State* L)
{
    if (!lua_toboolean(L, lua_upvalueindex(1)))
        return 0;
    lua_pushinteger(L, 0);
    return 1;
}

int LuaEnvironment::echo(lua_State* L)
{
    QStringList parts;
    for (int i = 1; i <= lua_gettop(L); ++i) {
        // lua_tostring gives null for anything but strings and numbers, and then the type's name
        // is shown: Echo("x", nil, 3) reports "x nil 3".
        const char* text = lua_tostring(L, i);
        parts << (text ? QString::fromLatin1(text) : QString::fromLatin1(luaL_typename(L, i)));
    }
    self(L).report(ORVA::Level::Info, self(L).file + QStringLiteral(": ") + parts.join(' '));
    return 0;
}

int LuaEnvironment::gameFrame(lua_State* L)
{
    lua_pushinteger(L, self(L).frameNumber);
    return 1;
}

// Health, max health, paralysis, capture, build progress (1: finished).
int LuaEnvironment::unitHealth(lua_State* L)
{
    for (const double v : {100.0, 100.0, 0.0, 0.0, 1.0})
        lua_pushnumber(L, v);
    return 5;
}

int LuaEnvironment::unitStates(lua_State* L)
{
    lua_newtable(L);
    setNumber(L, "firestate", 2);
    setNumber(L, "movestate", 1);
    lua_pushboolean(L, 1);
    lua_setfield(L, -2, "active");
    return 1;
}

int LuaEnvironment::threeZeros(lua_State* L)
{
    for (int i = 0; i < 3; ++i)
        lua_pushnumber(L, 0);
    return 3;
}

int LuaEnvironment::direction(lua_State* L)
{
    for (const double v : {0.0, 0.0, 1.0})
        lua_pushnumber(L, v);
    return 3;
}

int LuaEnvironment::yes(lua_State* L)
{
    lua_pushboolean(L, 1);
    return 1;
}

int LuaEnvironment::no(lua_State* L)
{
    lua_pushboolean(L, 0);
    return 1;
}

int LuaEnvironment::emptyTable(lua_State* L)
{
    lua_newtable(L);
    return 1;
}

// The definition ID of any unit asked about. It has to agree with the unitDefID global and the id
// field that installDefinitions sets.
int LuaEnvironment::one(lua_State* L)
{
    lua_pushinteger(L, 1);
    return 1;
}

// Expects the unfinished Spring table on top of the stack and leaves it there. The names bound to
// nothing are accepted silently, while an unknown Spring function is reported once by springIndex.
void LuaEnvironment::installUnitFunctions(lua_State* L, LuaUnitScript& s)
{
    using Kind = GameAnimation::Kind;
    const std::pair<const char*, lua_CFunction> functions[] = {
        {"Turn", turnOrMove<Kind::Turn>},
        {"Move", turnOrMove<Kind::Move>},
        {"Spin", spin},
        {"StopSpin", stopSpin},
        {"IsInTurn", isIn<Kind::Turn>},
        {"IsInMove", isIn<Kind::Move>},
        {"IsInSpin", isIn<Kind::Spin>},
        {"Show", show},
        {"Hide", hide},
        {"SetPieceVisibility", setVisibility},
        {"ShowFlare", showFlare},
        {"EmitSfx", emitSfx},
        {"Explode", explode},
        {"GetUnitValue", getUnitValue},
        {"SetUnitValue", setUnitValue},
        {"GetPieceTranslation", pieceTranslation},
        {"GetPieceRotation", pieceRotation},
        {"GetPiecePosDir", piecePosDir},
        {"StartThread", startThread},
        {"Sleep", sleep},
        {"Signal", signal},
        {"SetSignalMask", setSignalMask},
        {"WaitForTurn", waitFor<Kind::Turn>},
        {"WaitForMove", waitFor<Kind::Move>},
        {"GetLongestReloadTime", longestReloadTime},
        {"GetScriptEnv", scriptEnvironment},
        {"CallAsUnit", callAsUnit},
        {"GetActiveUnitID", activeUnit},
        {"AttachUnit", nothing},
        {"DropUnit", nothing},
        {"UpdateCallIn", nothing},
        {"CreateScript", nothing},
        {"SetDeathScriptFinished", nothing},
    };
    // Spring.UnitScript, and each function also a global as the framework's header makes it.
    lua_newtable(L);
    for (const auto& [name, f] : functions) {
        setFunction(L, s, name, f);
        // The closure is read back and also made a global, so Turn, UnitScript.Turn and
        // Spring.UnitScript.Turn are one and the same function.
        lua_getfield(L, -1, name);
        lua_setglobal(L, name);
    }
    // One copy of the table becomes the global UnitScript, and lua_setfield then moves the other
    // into Spring, now directly below it. The table has no __index, so a function missing from it
    // reads as nil.
    lua_pushvalue(L, -1);
    lua_setglobal(L, "UnitScript");
    lua_setfield(L, -2, "UnitScript");
    lua_newtable(L);
    setMetaIndex(L, dummyIndex);
    lua_setfield(L, -2, "MoveCtrl");
    setFunction(L, s, "GetUnitPiecePosDir", piecePosDir);
}

void LuaEnvironment::installSpring(lua_State* L, LuaUnitScript& s)
{
    lua_newtable(L);
    const std::pair<const char*, lua_CFunction> functions[] = {
        {"Echo", echo},
        {"GetGameFrame", gameFrame},
        {"GetUnitHealth", unitHealth},
        {"GetUnitStates", unitStates},
        {"GetUnitPosition", threeZeros},
        {"GetUnitVelocity", threeZeros},
        {"GetUnitRotation", threeZeros},
        {"GetUnitDirection", direction},
        {"GetUnitDefID", one},
        {"GetUnitTeam", zero},
        {"GetUnitCommands", emptyTable},
        {"GetUnitIsTransporting", emptyTable},
        {"GetUnitIsStunned", no},
        {"GetGroundHeight", zero},
        {"ValidUnitID", yes},
        {"SpawnCEG", nothing},
        {"PlaySoundFile", nothing},
        {"GiveOrderToUnit", nothing},
        {"DestroyUnit", nothing},
        {"SetUnitRulesParam", nothing},
    };
    for (const auto& [name, f] : functions)
        setFunction(L, s, name, f);
    installUnitFunctions(L, s);
    // __index is consulted only for keys the table lacks, so the functions set above never pass
    // through springIndex. The script pointer is bound as an upvalue because springIndex reports
    // through self().
    lua_newtable(L);
    lua_pushlightuserdata(L, &s);
    lua_pushcclosure(L, springIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "Spring");
}

void LuaEnvironment::installConstants(lua_State* L)
{
    // The numbers are the kinds that GetUnitValue and SetUnitValue hand to the script's unitValue
    // and setUnitValue, so an entry must keep the number those two answer to.
    const std::pair<const char*, double> cob[] = {{"ACTIVATION", 1},
                                                  {"STANDINGMOVEORDERS", 2},
                                                  {"STANDINGFIREORDERS", 3},
                                                  {"HEALTH", 4},
                                                  {"INBUILDSTANCE", 5},
                                                  {"BUSY", 6},
                                                  {"PIECE_XZ", 7},
                                                  {"PIECE_Y", 8},
                                                  {"UNIT_XZ", 9},
                                                  {"UNIT_Y", 10},
                                                  {"UNIT_HEIGHT", 11},
                                                  {"XZ_ATAN", 12},
                                                  {"XZ_HYPOT", 13},
                                                  {"ATAN", 14},
                                                  {"HYPOT", 15},
                                                  {"GROUND_HEIGHT", 16},
                                                  {"BUILD_PERCENT_LEFT", 17},
                                                  {"YARD_OPEN", 18},
                                                  {"BUGGER_OFF", 19},
                                                  {"ARMORED", 20},
                                                  {"IN_WATER", 28},
                                                  {"CURRENT_SPEED", 29},
                                                  {"VETERAN_LEVEL", 32},
                                                  {"ON_ROAD", 34},
                                                  {"MAX_ID", 70},
                                                  {"MY_ID", 71},
                                                  {"UNIT_TEAM", 72},
                                                  {"UNIT_BUILD_PERCENT_LEFT", 73},
                                                  {"UNIT_ALLIED", 74},
                                                  {"MAX_SPEED", 75},
                                                  {"CLOAKED", 76},
                                                  {"WANT_CLOAK", 77},
                                                  {"GROUND_WATER_HEIGHT", 78},
                                                  {"UPRIGHT", 79},
                                                  {"POW", 80},
                                                  {"PRINT", 81},
                                                  {"HEADING", 82},
                                                  {"TARGET_ID", 83},
                                                  {"LAST_ATTACKER_ID", 84},
                                                  {"LOS_RADIUS", 85},
                                                  {"AIR_LOS_RADIUS", 86},
                                                  {"RADAR_RADIUS", 87},
                                                  {"JAMMER_RADIUS", 88},
                                                  {"SONAR_RADIUS", 89},
                                                  {"SONAR_JAM_RADIUS", 90},
                                                  {"SEISMIC_RADIUS", 91},
                                                  {"TRANSPORT_ID", 94},
                                                  {"SHIELD_POWER", 95},
                                                  {"STEALTH", 96},
                                                  {"CRASHING", 97},
                                                  {"CHANGE_TARGET", 98},
                                                  {"CEG_DAMAGE", 99},
                                                  {"COB_ID", 100},
                                                  {"PLAY_SOUND", 101},
                                                  {"KILL_UNIT", 102},
                                                  {"SET_WEAPON_UNIT_TARGET", 106},
                                                  {"SET_WEAPON_GROUND_TARGET", 107},
                                                  {"SONAR_STEALTH", 108},
                                                  {"REVERSING", 109},
                                                  {"MIN", 131},
                                                  {"MAX", 132},
                                                  {"ABS", 133},
                                                  {"GAME_FRAME", 134},
                                                  {"KSIN", 135},
                                                  {"KCOS", 136},
                                                  {"KTAN", 137},
                                                  {"SQRT", 138}};
    lua_newtable(L);
    for (const auto& [name, value] : cob)
        setNumber(L, name, value);
    // LUA0 to LUA9 become 110 to 119, one for each of the ten luaArguments of GameScript.
    for (int i = 0; i < 10; ++i)
        setNumber(L, qPrintable(QStringLiteral("LUA%1").arg(i)), 110 + i);
    lua_setglobal(L, "COB");

    // One table serves two calls: some names are flag bits for Explode, so SMOKE + FIRE is 8 + 16
    // = 24, and others are effect types for EmitSfx. Equal numbers such as EXPLODE and WAKE, both
    // 2, are told apart by the function they are given to. CEG is the 1024 that emitSfx uses for
    // an effect named by a string.
    const std::pair<const char*, double> sfx[] = {{"SHATTER", 1},
                                                  {"EXPLODE", 2},
                                                  {"EXPLODE_ON_HIT", 2},
                                                  {"FALL", 0},
                                                  {"SMOKE", 8},
                                                  {"FIRE", 16},
                                                  {"NONE", 32},
                                                  {"NO_CEG_TRAIL", 64},
                                                  {"NO_HEATCLOUD", 128},
                                                  {"RECURSIVE", 16384},
                                                  {"VTOL", 0},
                                                  {"WAKE", 2},
                                                  {"REVERSE_WAKE", 4},
                                                  {"WHITE_SMOKE", 257},
                                                  {"BLACK_SMOKE", 258},
                                                  {"BUBBLE", 259},
                                                  {"CEG", 1024},
                                                  {"FIRE_WEAPON", 2048},
                                                  {"DETONATE_WEAPON", 4096},
                                                  {"GLOBAL", 16384}};
    lua_newtable(L);
    for (const auto& [name, value] : sfx)
        setNumber(L, name, value);
    lua_setglobal(L, "SFX");

    lua_newtable(L);
    setMetaIndex(L, zero);
    lua_setglobal(L, "CMD");
    lua_newtable(L);
    for (const auto& [name, value] : {std::pair<const char*, double>{"DEBUG", 0},
                                      {"INFO", 1},
                                      {"NOTICE", 2},
                                      {"WARNING", 3},
                                      {"ERROR", 4},
                                      {"FATAL", 5}})
        setNumber(L, name, value);
    lua_setglobal(L, "LOG");
    lua_newtable(L);
    setNumber(L, "gravity", 0.14);
    setNumber(L, "mapSizeX", 8192);
    setNumber(L, "mapSizeZ", 8192);
    // Frames a second, matching the factor 30 by which installDefinitions turns the unit's
    // velocity into its speed.
    setNumber(L, "gameSpeed", 30);
    lua_setglobal(L, "Game");
    for (const char* name : {"x_axis", "y_axis", "z_axis"}) {
        // The letter gives the number: 'x' − 'x' + 1 = 1, then 2 for y and 3 for z. axis() takes
        // the 1 off again.
        lua_pushinteger(L, name[0] - 'x' + 1);
        lua_setglobal(L, name);
    }
}

// The unit's definition (number 1, as every unit asked about), and stand-ins for the others.
void LuaEnvironment::installDefinitions(lua_State* L, LuaUnitScript& s)
{
    lua_pushinteger(L, 1);
    lua_setglobal(L, "unitID");
    lua_pushinteger(L, 1);
    lua_setglobal(L, "unitDefID");
    // Definition names are in lower case and without the suffix some script files carry, so
    // Tank_LUS.lua gives "tank".
    QString name = QFileInfo(s.file).completeBaseName().toLower();
    if (name.endsWith(QLatin1String("_lus")))
        name.chop(4);
    lua_newtable(L); // the definition
    lua_pushstring(L, name.toLatin1().constData());
    lua_setfield(L, -2, "name");
    setNumber(L, "id", 1);
    // maxVelocity is in elmos per frame and speed in elmos per second: the default of 1 becomes
    // 30.
    setNumber(L, "speed", double(s.unit.maxVelocity) * 30.0);
    setNumber(L, "height", double(s.gameModel.radius));
    setNumber(L, "radius", double(s.gameModel.radius));
    setNumber(L, "xsize", 2);
    setNumber(L, "zsize", 2);
    setNumber(L, "buildSpeed", 0);
    // Empty tables, so that reading a weapon or a custom parameter gives nil instead of an error
    // for indexing nil.
    lua_newtable(L);
    lua_setfield(L, -2, "weapons");
    lua_newtable(L);
    lua_setfield(L, -2, "customParams");
    // Copied because lua_setglobal pops its value, and the definition is needed again below.
    lua_pushvalue(L, -1);
    lua_setglobal(L, "UnitDef");
    lua_newtable(L); // UnitDefs: every number names the unit's own definition
    lua_newtable(L);
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "UnitDefs");
    // The definition is still on the stack. Inserting the new table beneath it puts the two in the
    // order lua_setfield needs, which stores the definition under the unit's name.
    lua_newtable(L);
    lua_insert(L, -2);
    lua_setfield(L, -2, name.toLatin1().constData());
    lua_setglobal(L, "UnitDefNames");
    for (const char* defs : {"WeaponDefs", "FeatureDefs", "GG"}) {
        lua_newtable(L);
        setMetaIndex(L, dummyIndex);
        lua_setglobal(L, defs);
    }
}

// Changes the math and string tables in place, so both libraries have to be open before this runs.
void LuaEnvironment::installLibraries(lua_State* L, LuaUnitScript& s)
{
    lua_getglobal(L, "math");
    // Replaces Lua's own generator, which would draw from a sequence outside the script's seed.
    setFunction(L, s, "random", random);
    setFunction(L, s, "randomseed", randomSeed);
    setFunction(L, s, "bit_and", bits<0>);
    setFunction(L, s, "bit_or", bits<1>);
    setFunction(L, s, "bit_xor", bits<2>);
    setFunction(L, s, "bit_inv", bits<3>);
    lua_pop(L, 1);
    // Must exist before the first include, which indexes it without a check.
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, INCLUDED);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    setFunction(L, s, "include", include);
    setFunction(L, s, "piece", piece);
    // The empty table lets a script define its callins as function script.Create() without making
    // the table first.
    lua_newtable(L);
    lua_setfield(L, -2, "script");
    lua_pop(L, 1);
    boundPatterns(L);
    lua_pushlightuserdata(L, &s);
    lua_pushcclosure(L, echo, 1); // print goes where the script's other messages go
    lua_setglobal(L, "print");
    lua_newtable(L);
    setFunction(L, s, "Include", vfsInclude);
    setFunction(L, s, "FileExists", vfsFileExists);
    lua_setglobal(L, "VFS");
}

// Runs before the script's body, which may already call piece, include or Spring functions while
// it loads. Each step leaves the stack as it found it.
void LuaEnvironment::install(LuaUnitScript& s)
{
    lua_State* L = s.L;
    ORVA::EngineAllocations engine(L);
    installSpring(L, s);
    installConstants(L);
    installDefinitions(L, s);
    installLibraries(L, s);
}
