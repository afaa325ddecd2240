/*
 * Parses the unit-script options and then carries them out. take() is offered one argument at a
 * time and fills the structure; runScript() later reads the file, builds it, runs the console
 * commands and last the steps. Only a failed read or build stops the run.
 */
#include "scriptoptions.h"

#include "optionvalue.h"

#include "script/scriptsource.h"
#include "script/unitscript.h"

#include "mesh/mesh.h"

#include <QFile>

#include <cmath>
#include <cstdio>

const char* const scriptHelpText =
    R"(  --script FILE   build the unit script FILE against the model read from IN (with the
                  header scripts/orva.lh of the editor's data folder), as the Lua editor's
                  Build does; OUT, if given, is written with the model as it stands after
                  the steps; with --info each part also shows its script state
  --lua CODE      after the build, run CODE as the Lua editor's console does (`this` is the
                  unit); may be repeated, run in order
  --steps N       then run N steps: the script's step, then the model's animation step
  --dt S          the length of a step in seconds (default 0.033)
)";

bool ScriptOptions::take(const QStringList& arguments, int& i, QString& error)
{
    const QString& option = arguments[i];
    const bool known = option == QLatin1String("--script") || option == QLatin1String("--lua")
        || option == QLatin1String("--steps") || option == QLatin1String("--dt");
    // Returning before `i` moves leaves the argument for another parser to try.
    if (!known)
        return false;
    given = true;
    QString value;
    // True here means that the option was recognised, not that it was good: the caller must look
    // at `error` as well.
    if (!takeOptionValue(arguments, i, value, error))
        return true;
    bool ok = true;
    if (option == QLatin1String("--script")) {
        script = value;
        if (script.isEmpty())
            error = QStringLiteral("--script needs a file name");
    } else if (option == QLatin1String("--lua")) {
        commands << value;
    } else if (option == QLatin1String("--steps")) {
        steps = value.toInt(&ok);
        if (!ok || steps < 0)
            error = QStringLiteral("--steps needs a whole number of steps, 0 or more");
    } else {
        dt = value.toFloat(&ok);
        // toFloat() accepts "inf" and "nan", and a NaN passes the `<= 0` test, so finiteness is
        // checked separately.
        if (!ok || !std::isfinite(dt) || dt <= 0.0f)
            error = QStringLiteral("--dt needs a number of seconds above 0");
    }
    return true;
}

namespace {

void printError(const QString& message)
{
    std::fprintf(stderr, "veldrimax-convert: %s\n", qUtf8Printable(message));
}

// The file's bytes up to the first zero byte, as Latin-1 text (as the Lua editor loads it).
bool readScript(const QString& fileName, QString& text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // Latin-1 turns each byte into one character, so no byte sequence can fail to decode.
    text = QString::fromLatin1(bytes);
    return true;
}

} // namespace

bool runScript(const ScriptOptions& options)
{
    QString code;
    if (!readScript(options.script, code)) {
        printError(QStringLiteral("%1: cannot read the script").arg(options.script));
        return false;
    }
    if (!ORVA::UnitScript::instance()->load(code)) {
        printError(QStringLiteral("%1: the script did not build").arg(options.script));
        return false;
    }
    // Set once the build has succeeded and before the first command, since the commands may use
    // `this`.
    ORVA::runCommand(QStringLiteral("this = __units[0]"));
    for (const QString& command : options.commands)
        ORVA::runCommand(command);
    for (int i = 0; i < options.steps; ++i) {
        // The script goes first, so the animation step that follows already sees what it set. With
        // 3 steps of 0.1 the pair runs three times, 0.3 seconds in total.
        ORVA::UnitScript::instance()->run(options.dt, false);
        Mesh::instance()->animate(options.dt);
    }
    return true;
}
