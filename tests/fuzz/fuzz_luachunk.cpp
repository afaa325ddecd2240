#include "fuzzscript.h"

#include "script/unitscript.h"

#include "mesh/mesh.h"

// The input is the text of a unit script: it is built as the Lua editor's Build does, its create
// function called, and three steps run.
void fuzzScript(const uint8_t* data, size_t size)
{
    ORVA::UnitScript* script = ORVA::UnitScript::instance();
    script->load(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));
    ORVA::runCommand(QStringLiteral("this = __units[0]"));
    int parameter = 1;
    script->execute(QStringLiteral("main"), &parameter, 1);
    for (int step = 0; step < 3; ++step) {
        script->run(0.1f, false);
        Mesh::instance()->animate(0.1f);
    }
}
