#pragma once

#include "piecetable.h"
#include "unitscriptinterface.h"

#include <QString>

struct lua_State;
class Mesh;

namespace ORVA {

// A unit script in Lua. The main script (UnitScript::instance()) holds the VM; each of its
// threads is another UnitScript whose `luaState` is a coroutine of that VM.
class UnitScript : public UnitScriptInterface
{
public:
    UnitScript();
    ~UnitScript() override;

    // The main script, made on the first call and never deleted.
    static UnitScript* instance();

    // Returns -1 without a script, 0 after a step that left no command (or when not running),
    // -2 while sleeping, -3 while waiting, -65535 when the step raised an error (reported; the
    // thread stops), else the last command code that the thread yielded.
    int run(float dt, bool alone) override;
    void call(const QString& functionName, int* parameters, int nbParameters) override;
    // The function's result as an integer (a boolean as 0 or 1); -2 when the unit has no such
    // function, -1 when it raised an error (both reported) or no script is loaded.
    int execute(const QString& functionName, int* parameters, int nbParameters) override;
    ScriptInterface* fork() override;
    ScriptInterface* fork(const QString& functionName, int* parameters, int nbParameters) override;
    int pieceCount() override;
    virtual const char* typeName();

    // Builds the script from the editor's text: a fresh VM, the header file and the text with
    // their includes expanded, the pieces bound to the model's parts, the unit's instance made.
    // Failures are reported; after one, no script is loaded. True when the script was built.
    bool load(const QString& code);
    // Calls cloneUnitScript(name, 0) and sets __units[0].unitID to 0; false (reported) when
    // that failed.
    bool createUnitInstance();
    void init();
    void stop();

    // The part that the built script calls piece `number`, null for none.
    Mesh* piece(int number) const;
    // Binds the built script's pieces again to the parts of the model that carry their numbers
    // now: after the parts were made anew (an undo), the script goes on moving them.
    void rebindPieces();
    // Starts this new thread on the function and the `argumentCount` arguments on top of
    // `from`'s stack (which loses them). Raises a Lua error on `from` when they do not fit.
    void start(lua_State* from, int argumentCount);

    lua_State* luaState = nullptr;
    int threadId = 0;
    int resumeArgs = 0;
    QString name;

private:
    lua_State* coroutine() const;
    // Makes the coroutine ready to start a function: one that ended normally is kept, any other
    // (suspended, dead by an error, or still on the C stack) is replaced by a new one, anchored
    // in the registry and, for a thread, in __units[0].__threads. False (reported) when a
    // thread has no threads table.
    bool renewCoroutine(lua_State* vm);
    int resume();
    int readCommands(lua_State* L);
    // Says once, until the next build, why no more threads can start.
    void reportThreadLimit();
    bool bindUnit();

    // The main script's own coroutine for call(): the VM's main state is never left suspended.
    lua_State* mainRoutine = nullptr;
    bool threadLimitReported = false;
    PieceTable pieces;
};

// Runs one line of Lua in the VM, as the Lua editor's console does; errors are reported.
void runCommand(const QString& command);

} // namespace ORVA
