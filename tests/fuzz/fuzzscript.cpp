/*
 * Runs each input against a freshly built four-part model, then checks the script engine's state.
 * Start-up sets the message sink, data folder and limits once, before the first script. Model and
 * engine are shared instances that outlive an input, so the model is rebuilt first each time.
 */
#include "fuzzscript.h"

#include "script/scriptmessages.h"
#include "script/scriptsource.h"
#include "script/unitscript.h"
#include "script/unitscriptvm.h"

#include "mesh/mesh.h"

#include <QCoreApplication>

#include <lua.hpp>

namespace {

const ORVA::SandboxLimits fuzzLimits{100'000, size_t(32) << 20, 2'000, 500};
// What the engine allocates in the VM beside what scripts may: a coroutine and a table slot for
// each thread it starts, whatever the memory left.
constexpr size_t ENGINE_ALLOWANCE = size_t(1) << 20;

// Set by the message sink and never reset; checkEngine() traps on it once the script has returned.
bool longMessage = false;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    qInstallMessageHandler(quiet);
    ORVA::setMessageSink([](const QString& message) {
        longMessage = longMessage || message.size() > ORVA::MAX_MESSAGE_LENGTH + 60;
    });
    ORVA::setDataFolder(QStringLiteral(VELDRIMAX_DATA_DIR));
    ORVA::setUnitScriptLimits(fuzzLimits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    makeFuzzModel();
    fuzzScript(data, size);
    checkEngine();
    return 0;
}

void checkEngine()
{
    lua_State* vm = ORVA::UnitScript::instance()->luaState;
    // The VM pointer may be null, in which case there is no stack to check.
    require(!vm || lua_gettop(vm) == 0);
    require(ORVA::unitScriptVMMemory() <= fuzzLimits.memory + ENGINE_ALLOWANCE);
    const ORVA::UnitScript* script = ORVA::UnitScript::instance();
    // Free threads count towards the cap too, not just those in use.
    require(script->threads.size() + script->freeThreads.size() <= size_t(fuzzLimits.threads));
    require(!longMessage);
}

void makeFuzzModel()
{
    Mesh* root = Mesh::instance();
    root->clearModel();
    root->name = QStringLiteral("base");
    // Points at the pointer to fill next: root's child, then each part's next, making turret, gun
    // and wheel siblings in that order.
    Mesh** link = &root->child;
    for (const char* name : {"turret", "gun", "wheel"}) {
        auto* part = new Mesh;
        part->name = QLatin1String(name);
        *link = part;
        link = &part->next;
    }
    root->computeInfo();
}
