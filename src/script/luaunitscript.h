#pragma once

#include "gamescript.h"

#include <QString>

#include <memory>
#include <vector>

struct lua_State;

// A game's Lua unit script playing on one unit, in its own sandboxed Lua state, with the
// environment the game's framework gives it (piece, script.*, include, the unit-script
// functions) and the viewer's answers to what real scripts ask of the game besides (Spring.*,
// UnitDefs, GG, …): fixed values, or nothing, a name the viewer does not know reported once.
// Threads are coroutines: StartThread runs one at once until it sleeps or waits; Sleep(ms)
// resumes it max(1, ⌊ms/33⌋) frames later; WaitForTurn/Move in the frame the animation ends.
class LuaUnitScript : public GameScript
{
public:
    // Runs the script's text; null with `error` when it cannot be loaded or run (a syntax
    // error, a piece the model lacks, …). Includes are read from `scriptsFolder`.
    static std::unique_ptr<LuaUnitScript> load(const QString& fileName, const QByteArray& text,
                                               const QString& scriptsFolder, const GameModel& model,
                                               const UnitFacts& facts, QString& error);
    ~LuaUnitScript() override;

    QStringList callins() const override;
    CallResult call(const QString& name, const std::vector<double>& arguments) override;
    void start() override;
    double angleArgument(double degrees) const override;
    double lengthArgument(double elmos) const override { return elmos; }
    int threadCount() const;

protected:
    void stepFrame() override;
    void activate(bool on) override;
    int modelPart(int scriptPiece) const override;

private:
    // A coroutine of the script and how it waits.
    struct Thread
    {
        enum State
        {
            Running,
            Sleeping,
            WaitingTurn,
            WaitingMove,
            Done
        };

        lua_State* co = nullptr;
        int ref = -2;     // keeps the coroutine (LUA_NOREF: none)
        int maskRef = -2; // the signal mask's value; none is 0
        State state = Running;
        int wake = 0;
        uint32_t order = 0;
        int part = -1, axis = 0;
        bool failed = false;
        QString callin; // the callin the thread runs; empty for one the script started
    };

    LuaUnitScript(const QString& fileName, const QString& scriptsFolder, const GameModel& model,
                  const UnitFacts& facts);

    friend class LuaEnvironment; // the environment's functions (luaenvironment.cpp)

    // Resumes (or starts, with `arguments` values on its stack) the thread; errors are reported
    // and end it.
    void resume(Thread& thread, int arguments);
    void resumeWaiters();
    void dropFinished();
    Thread* newThread();
    // The callin's function pushed on the main state with its leading arguments; the number
    // pushed, -1 when the script has none.
    int pushCallin(const QString& name);
    QString errorText(lua_State* L);

    lua_State* L = nullptr;
    QString scripts;
    std::vector<std::unique_ptr<Thread>> threads;
    Thread* current = nullptr; // whose code runs
    uint32_t sleepSerial = 0;
    int depth = 0; // calls and frames under way: finished threads are dropped when none is
};
