/*
 * Plays one Lua unit script: load() builds a limited state and runs the text once, after which
 * callins are looked up in the global `script` table. call() runs a callin either as a new
 * coroutine or as a plain protected call on the main state. A coroutine that yields stays in
 * `threads` until stepFrame() finds its wake frame reached or resumeWaiters() matches it to an
 * animation the pose has finished. `depth` rises with each nested call or frame, and finished
 * threads are freed only when it is back at zero, since outer loops still hold pointers to them.
 */
#include "luaunitscript.h"

#include "luaenvironment.h"
#include "luasandbox.h"

#include <lua.hpp>

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

constexpr int THREAD_LIMIT = 256;
constexpr qint64 MILLISECONDS_PER_PASS = 2000;
constexpr size_t MEMORY_LIMIT = size_t(64) << 20;
constexpr long INSTRUCTION_LIMIT = 10'000'000;

// The callins the framework runs as threads (they may sleep); the others run as calls.
bool runsAsThread(const QString& name)
{
    static const QStringList names = {
        "Create",       "Killed",        "AimWeapon",      "AimShield",       "RockUnit",
        "Falling",      "Landed",        "BeginTransport", "TransportPickup", "StartUnload",
        "EndTransport", "TransportDrop", "StartBuilding",  "StopBuilding",    "FireWeapon"};
    // A numbered name counts too: "AimWeapon3" leaves "3" after the prefix and matches, while
    // "Created" leaves "d", which toInt() turns into 0, and does not.
    for (const QString& n : names)
        if (name == n || (name.startsWith(n) && name.mid(n.size()).toInt() > 0))
            return true;
    return false;
}

// "AimWeapon3" → "AimWeapon" and 3, for the framework's dispatch to script.AimWeapon(3, …).
bool weaponCallin(const QString& name, QString& base, int& number)
{
    static const QStringList bases = {"QueryWeapon", "AimWeapon",    "AimFromWeapon",
                                      "FireWeapon",  "Shot",         "EndBurst",
                                      "BlockShot",   "TargetWeight", "AimShield"};
    for (const QString& b : bases) {
        // No base is a prefix of another, so the first match settles the answer and the order of
        // the list does not matter.
        if (!name.startsWith(b))
            continue;
        bool ok = false;
        number = name.mid(b.size()).toInt(&ok);
        base = b;
        return ok && number > 0;
    }
    return false;
}

} // namespace

LuaUnitScript::LuaUnitScript(const QString& fileName, const QString& scriptsFolder,
                             const GameModel& model, const UnitFacts& facts)
    : GameScript(fileName, model, facts), scripts(scriptsFolder)
{}

LuaUnitScript::~LuaUnitScript()
{
    if (L)
        ORVA::closeSandboxState(L);
}

std::unique_ptr<LuaUnitScript> LuaUnitScript::load(const QString& fileName, const QByteArray& text,
                                                   const QString& scriptsFolder,
                                                   const GameModel& model, const UnitFacts& facts,
                                                   QString& error)
{
    std::unique_ptr<LuaUnitScript> s(new LuaUnitScript(fileName, scriptsFolder, model, facts));
    ORVA::SandboxLimits limits;
    limits.instructions = INSTRUCTION_LIMIT;
    limits.memory = MEMORY_LIMIT;
    limits.milliseconds = MILLISECONDS_PER_PASS;
    limits.threads = THREAD_LIMIT;
    s->L = ORVA::newSandboxState(limits);
    if (!s->L) {
        error = QStringLiteral("%1: no Lua state could be made for the script").arg(fileName);
        return nullptr;
    }
    lua_State* L = s->L;
    // The collector rests while the libraries are set up; what their openers leave on the stack is
    // cleared by the lua_settop below.
    lua_gc(L, LUA_GCSTOP, 0);
    luaopen_base(L);
    luaopen_math(L);
    luaopen_string(L);
    luaopen_table(L);
    lua_gc(L, LUA_GCRESTART, 0);
    lua_settop(L, 0);
    ORVA::confineLibraries(L);
    installLuaEnvironment(*s);
    // The "@" marks the chunk name as a file name, so Lua starts its messages with it and
    // errorText() need not add it again.
    const QByteArray chunk = "@" + fileName.toUtf8();
    int status = ORVA::loadText(L, text.constData(), size_t(text.size()), chunk.constData());
    if (status == 0)
        status = ORVA::runScriptCode(L, [L] { return lua_pcall(L, 0, 0, 0); });
    if (status != 0) {
        ORVA::toErrorText(L, status);
        // The message has to be copied out before the return, because destroying `s` closes the
        // state that owns it.
        error = s->errorText(L);
        return nullptr;
    }
    return s;
}

QString LuaUnitScript::errorText(lua_State* state)
{
    const char* text = lua_tostring(state, -1);
    const QString message =
        text ? QString::fromLatin1(text) : QStringLiteral("an error without text");
    // Popped only after the copy: the pointer from lua_tostring is good only while the value is on
    // the stack. An error value that is neither string nor number gives null, hence the substitute
    // text.
    lua_pop(state, 1);
    return message.startsWith(file) ? message : file + QStringLiteral(": ") + message;
}

double LuaUnitScript::angleArgument(double degrees) const
{
    return degrees * M_PI / 180.0;
}

int LuaUnitScript::modelPart(int scriptPiece) const
{
    // Scripts count pieces from 1: piece 1 is part 0, and piece 0 or one past the last gives -1.
    const int part = scriptPiece - 1;
    return part >= 0 && part < pose.pieceCount() ? part : -1;
}

int LuaUnitScript::threadCount() const
{
    return int(std::count_if(threads.begin(), threads.end(), [](const std::unique_ptr<Thread>& t) {
        return t->state != Thread::Done;
    }));
}

QStringList LuaUnitScript::callins() const
{
    QStringList names;
    lua_getglobal(L, "script");
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            // The type is tested before lua_tostring, which would turn a numeric key into a string
            // in place and confuse lua_next.
            if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1))
                names << QString::fromLatin1(lua_tostring(L, -2));
            // Drops the value only; the key stays for the next lua_next.
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    names.sort();
    return names;
}

int LuaUnitScript::pushCallin(const QString& name)
{
    lua_getglobal(L, "script");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return -1;
    }
    // The exact name wins. For "AimWeapon3", script.AimWeapon3 is tried first, then
    // script.AimWeapon with 3 pushed as its first argument, which returns 2. Each failing path
    // leaves the stack as it was.
    lua_getfield(L, -1, name.toLatin1().constData());
    if (lua_isfunction(L, -1)) {
        lua_remove(L, -2);
        return 1;
    }
    lua_pop(L, 1);
    QString base;
    int number = 0;
    if (weaponCallin(name, base, number)) {
        lua_getfield(L, -1, base.toLatin1().constData());
        if (lua_isfunction(L, -1)) {
            lua_remove(L, -2);
            lua_pushinteger(L, number);
            return 2;
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return -1;
}

LuaUnitScript::Thread* LuaUnitScript::newThread()
{
    if (!ORVA::reserveThread(L, sizeof(Thread)))
        return nullptr;
    ORVA::EngineAllocations engine(L);
    auto t = std::make_unique<Thread>();
    t->co = lua_newthread(L);
    // The registry reference keeps the coroutine from being collected while it waits;
    // dropFinished() gives it back.
    t->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    // A thread started by another inherits its signal mask, through a reference of its own so that
    // each can be released separately.
    if (current && current->maskRef != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, current->maskRef);
        t->maskRef = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    threads.push_back(std::move(t));
    return threads.back().get();
}

void LuaUnitScript::resume(Thread& t, int arguments)
{
    // Resumes nest when a running thread causes another to run, so the outer one is put back
    // afterwards.
    Thread* previous = current;
    current = &t;
    t.state = Thread::Running;
    const int status = ORVA::runScriptCode(t.co, [&] { return lua_resume(t.co, arguments); });
    current = previous;
    if (status == LUA_YIELD) {
        // Still Running after a yield means nothing recorded what the thread waits for. In frame
        // 10 it gets wake 11, and the serial keeps such threads in the order they yielded.
        if (t.state == Thread::Running) { // a bare coroutine.yield: on in the next frame
            t.state = Thread::Sleeping;
            t.wake = frameNumber + 1;
            t.order = ++sleepSerial;
        }
        return;
    }
    t.state = Thread::Done;
    if (status != 0) {
        t.failed = true;
        // The error value lies on the coroutine's own stack, not on the main one.
        ORVA::toErrorText(t.co, status);
        report(ORVA::Level::Error, errorText(t.co));
    } else if (!t.callin.isEmpty()) {
        callinReturned(t.callin, lua_gettop(t.co) > 0 ? lua_tonumber(t.co, 1) : 0.0);
    }
}

GameScript::CallResult LuaUnitScript::call(const QString& name,
                                           const std::vector<double>& arguments)
{
    CallResult result;
    noteCallin(name);
    const int pushed = pushCallin(name);
    if (pushed < 0)
        return result;
    ++depth;
    result.found = true;
    callinStarted(name);
    for (const double a : arguments)
        lua_pushnumber(L, a);
    // `pushed` includes the function itself: AimWeapon3 falling back to AimWeapon with two
    // arguments gives 2 - 1 + 2 = 3. Taking those and the function off the top makes `base` the
    // height before the call.
    const int count = pushed - 1 + int(arguments.size());
    lua_State* results = L;
    int base = lua_gettop(L) - count - 1;
    Thread* t = runsAsThread(name) ? newThread() : nullptr;
    if (t) {
        t->callin = name;
        // The function and its arguments move to the empty coroutine stack, so its results start
        // at 1 and `base` becomes 0.
        lua_xmove(L, t->co, count + 1);
        resume(*t, count);
        result.finished = t->state == Thread::Done && !t->failed;
        results = t->co;
        base = 0;
    } else if (runsAsThread(name)) {
        lua_pop(L, count + 1);
        report(ORVA::Level::Error,
               QStringLiteral("%1: more than %2 threads").arg(file).arg(THREAD_LIMIT));
        --depth;
        return result;
    } else {
        Thread* previous = current;
        // This code runs on the main state and belongs to no thread, so threads it starts must not
        // inherit the mask of an outer one.
        current = nullptr;
        const int status =
            ORVA::runScriptCode(L, [&] { return lua_pcall(L, count, LUA_MULTRET, 0); });
        current = previous;
        result.finished = status == 0;
        if (status != 0) {
            ORVA::toErrorText(L, status);
            report(ORVA::Level::Error, errorText(L));
            --depth;
            return result;
        }
    }
    if (result.finished && lua_gettop(results) > base) {
        const int first = base + 1;
        // lua_tonumber gives 0 for true, so a boolean is converted by hand.
        result.value = lua_isboolean(results, first) ? (lua_toboolean(results, first) ? 1 : 0)
                                                     : lua_tonumber(results, first);
        for (int i = first; i <= lua_gettop(results); ++i)
            result.outputs.push_back(lua_tonumber(results, i));
    }
    // A thread reports its return in resume(), perhaps frames later; only the direct call is
    // reported here.
    if (!t && result.finished)
        callinReturned(name, result.value);
    if (results == L)
        lua_settop(L, base);
    resumeWaiters();
    if (--depth == 0)
        dropFinished();
    return result;
}

void LuaUnitScript::start()
{
    call(QStringLiteral("Create"), {});
}

void LuaUnitScript::activate(bool on)
{
    call(on ? QStringLiteral("Activate") : QStringLiteral("Deactivate"), {});
}

void LuaUnitScript::resumeWaiters()
{
    while (!pose.finished.empty()) {
        std::vector<GameAnimation::Finished> finished;
        // Resumed threads may finish further animations, so the list is taken away first and the
        // outer loop repeats until no new ones appear.
        finished.swap(pose.finished);
        for (const GameAnimation::Finished& f : finished) {
            const Thread::State waiting =
                f.kind == GameAnimation::Kind::Turn ? Thread::WaitingTurn : Thread::WaitingMove;
            // Goes by index because resume() can add threads and reallocate the vector; the Thread
            // objects themselves do not move.
            for (size_t i = 0; i < threads.size(); ++i) {
                Thread& t = *threads[i];
                if (t.state != waiting || t.part != f.piece || t.axis != f.axis)
                    continue;
                // The finished event is already consumed, so a thread left waiting would miss it;
                // it becomes a sleeper instead.
                if (ORVA::passSpent(L)) { // on in the next frame, with the threads left over
                    t.state = Thread::Sleeping;
                    t.wake = frameNumber + 1;
                    t.order = ++sleepSerial;
                } else {
                    resume(t, 0);
                }
            }
        }
    }
}

void LuaUnitScript::dropFinished()
{
    ORVA::EngineAllocations engine(L);
    threads.erase(std::remove_if(threads.begin(), threads.end(),
                                 [this](const std::unique_ptr<Thread>& t) {
                                     if (t->state != Thread::Done)
                                         return false;
                                     luaL_unref(L, LUA_REGISTRYINDEX, t->ref);
                                     // luaL_unref ignores LUA_NOREF, so a thread without a mask
                                     // needs no test.
                                     luaL_unref(L, LUA_REGISTRYINDEX, t->maskRef);
                                     ORVA::releaseThread(L, sizeof(Thread));
                                     return true;
                                 }),
                  threads.end());
}

void LuaUnitScript::stepFrame()
{
    // One budget of instructions and time for the frame: once it is spent, the threads left
    // over run in the next one.
    ORVA::SandboxPass pass(L);
    ++depth;
    // Collected beforehand, since resuming can grow `threads`. The pointers hold because the
    // raised `depth` keeps nested calls from dropping any.
    std::vector<Thread*> due;
    for (const std::unique_ptr<Thread>& t : threads)
        if (t->state == Thread::Sleeping && t->wake <= frameNumber)
            due.push_back(t.get());
    std::sort(due.begin(), due.end(), [](const Thread* a, const Thread* b) {
        // Earliest wake first, then the order of falling asleep: wake 7, order 9 runs before wake
        // 8, order 3. Threads left over keep their old wake and so lead the next frame.
        return a->wake != b->wake ? a->wake < b->wake : a->order < b->order;
    });
    for (Thread* t : due)
        if (t->state == Thread::Sleeping && !ORVA::passSpent(L)) // a signal may have ended it
            resume(*t, 0);
    // Drained before the step for animations the scripts just ended, and after it for those the
    // step completes.
    resumeWaiters();
    pose.step();
    resumeWaiters();
    if (--depth == 0)
        dropFinished();
}
