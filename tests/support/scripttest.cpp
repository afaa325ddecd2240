/*
 * Drives the script engine and the shared model from tests: makeModel resets the model, build
 * loads code, runFor advances both.
 */
#include "scripttest.h"

#include "script/unitscript.h"

#include "mesh/mesh.h"

#include <cmath>

MessageLog::MessageLog()
{
    // The sink captures this object, so the destructor must put the previous one back.
    previous = ORVA::setMessageSink([this](const QString& message) { messages << message; });
}

MessageLog::~MessageLog()
{
    ORVA::setMessageSink(previous);
}

Mesh* makeModel(const QStringList& names)
{
    Mesh* root = Mesh::instance();
    root->clearModel();
    root->name = QStringLiteral("base");
    // Points at the slot to fill: first the root's child, then each part's next.
    Mesh** link = &root->child;
    for (const QString& name : names) {
        auto* part = new Mesh;
        part->name = name;
        *link = part;
        link = &part->next;
    }
    root->computeInfo();
    return root;
}

void build(const QString& code)
{
    ORVA::UnitScript::instance()->load(code);
    ORVA::runCommand(QStringLiteral("this = __units[0]"));
}

void runFor(float seconds, float dt)
{
    // Rounds to whole steps: 1 s at 0.3 gives 3.
    const int steps = int(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i) {
        ORVA::UnitScript::instance()->run(dt, false);
        Mesh::instance()->animate(dt);
    }
}
