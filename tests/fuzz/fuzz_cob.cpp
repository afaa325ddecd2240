#include "fuzzharness.h"

#include "script/cobscript.h"

// Reads the bytes as a COB file straight from libFuzzer's buffer and, when they pass, plays
// the script on a model with every piece it names: Create, then every function called as a
// callin with two arguments, then a second of frames.
void fuzzOne(const uint8_t* data, size_t size)
{
    CobFile cob;
    QString error;
    if (!readCob(data, size, QStringLiteral("input.cob"), cob, error)) {
        if (error.isEmpty())
            __builtin_trap();
        return;
    }
    GameModel model;
    for (const QString& piece : cob.pieces)
        model.parts.push_back({piece, model.parts.empty() ? -1 : 0, Vec3()});
    QStringList names;
    for (const CobFile::Function& f : cob.functions)
        names << f.name;
    CobScript script(QStringLiteral("input.cob"), std::move(cob), model, UnitFacts());
    script.setMessageSink([](const QString&) {});
    script.start();
    for (const QString& name : names)
        script.call(name, {8192, -100});
    script.step(30);
}
