/*
 * Reads the options that play a game's own unit script, and plays it on the model already loaded.
 * GameScriptOptions::take() gathers calls and frames into one list of steps while the command line
 * is parsed. runGameScript() later finds and opens the script, starts it, runs the steps in order
 * and puts the resulting pose on the model, which may then be printed as JSON. The model has to be
 * read before that, since it is taken from the current Mesh.
 */
#include "gamescriptoptions.h"

#include "modelinfo.h"
#include "optionvalue.h"

#include "script/gamescript.h"
#include "script/scriptfinder.h"

#include "mesh/mesh.h"

#include <QFileInfo>

#include <cmath>
#include <cstdio>

// Inserted into the converter's help text straight before its next option, hence the line break at
// the end.
const char* const gameScriptHelpText =
    R"(  --game-script [FILE]
                  play the game's own unit script FILE (.cob or .lua) on the model read
                  from IN; without FILE, the script the model's game folder gives it (its
                  unit definition under units/, else scripts/<model name>.lua or .cob)
  --call NAME[=A,B,...]
                  call the script's callin NAME with these arguments; <D> is D degrees,
                  [L] is L elmos, a plain number is passed as it is (COB: 65536 per elmo
                  and per turn; Lua: radians, elmos)
  --frames N      run N frames of the game (30 a second); --call and --frames may be
                  repeated and are done in the order given
  --no-create     do not call Create (and SetMaxReloadTime for COB) first
  --list-callins  print the callins the script defines, one a line, and stop
                  (with --info, each part shows its pose after the frames as "gameScript")
)";

namespace {

void printError(const QString& message)
{
    std::fprintf(stderr, "veldrimax-convert: %s\n", qUtf8Printable(message));
}

// Decides whether the word after --game-script is its optional FILE. In "--game-script tank.s3o"
// it is not, and tank.s3o remains the model IN.
bool isScriptFile(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("cob") || suffix == QLatin1String("lua");
}

// Splits at the first "=" and drops empty arguments: "Aim=1,,2" calls Aim with "1" and "2". A
// missing name, as in "=5", must be refused, because runSteps() takes a step with an empty name
// for a run of frames.
bool parseCall(const QString& text, GameScriptOptions::Step& call, QString& error)
{
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    call.call = equals < 0 ? text : text.left(equals);
    if (equals >= 0)
        call.arguments = text.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (call.call.isEmpty())
        error = QStringLiteral("--call needs the name of a callin");
    return error.isEmpty();
}

// The script the model's game folder gives it (a list on standard error when several match),
// and what its unit definition tells; empty with the message printed when there is none.
QString findScript(const FoundScripts& found, const QString& modelFile)
{
    if (found.files.isEmpty()) {
        printError(
            QStringLiteral("%1: no unit script of the game names this model").arg(modelFile));
        return {};
    }
    if (found.files.size() > 1)
        std::fprintf(stderr, "veldrimax-convert: %s: %d scripts match; playing the first:\n%s\n",
                     qUtf8Printable(modelFile), int(found.files.size()),
                     qUtf8Printable(found.files.join(QLatin1Char('\n'))));
    return found.files.first();
}

// Starts with a comma, so it can only follow an earlier member of an open JSON object.
void appendVector(QByteArray& out, const char* key, const Vec3& v)
{
    out += ", \"";
    out += key;
    out += "\": ";
    appendJsonVec3(out, v);
}

void appendPose(QByteArray& out, const GameScript& script, int part)
{
    const GameAnimation& a = script.animation();
    // A part beyond the script's pieces has no pose to look up and gets no "gameScript" member.
    if (part >= a.pieceCount())
        return;
    // Whether the part has an animation of this kind on at least one of its three axes, 0 to 2.
    const auto any = [&](GameAnimation::Kind kind) {
        return a.has(part, 0, kind) || a.has(part, 1, kind) || a.has(part, 2, kind);
    };
    out += ", \"gameScript\": {\"visible\": ";
    out += a.pose(part).visible ? "true" : "false";
    appendVector(out, "pos", script.model().position(a, part));
    appendVector(out, "angle", script.model().degrees(a, part));
    out += QByteArray(", \"moving\": ") + (any(GameAnimation::Kind::Move) ? "true" : "false");
    out += QByteArray(", \"turning\": ") + (any(GameAnimation::Kind::Turn) ? "true" : "false");
    out += QByteArray(", \"spinning\": ") + (any(GameAnimation::Kind::Spin) ? "true" : "false");
    out += "}";
}

// The calls and frames in order; false (with the message printed) for an argument that is
// not a number.
bool runSteps(GameScript& script, const GameScriptOptions& options)
{
    for (const GameScriptOptions::Step& step : options.steps) {
        if (step.call.isEmpty()) {
            script.step(step.frames);
            continue;
        }
        // The arguments are all converted before the call, so a bad one prevents it altogether.
        // Steps before this one have already run.
        std::vector<double> arguments;
        for (const QString& text : step.arguments) {
            double value = 0;
            if (!script.argument(text, value)) {
                printError(QStringLiteral("--call %1: %2 is not a number").arg(step.call, text));
                return false;
            }
            arguments.push_back(value);
        }
        // An unknown callin is reported but does not end the run: the remaining steps follow and
        // the result is still true.
        if (!script.call(step.call, arguments).found)
            std::fprintf(stderr, "veldrimax-convert: %s has no callin %s\n",
                         qUtf8Printable(script.fileName()), qUtf8Printable(step.call));
    }
    return true;
}

} // namespace

// True means the option belongs here, not that it was good: a bad value leaves its message in
// `error`, which the caller has to test. Every option here sets `given`, so --call or --frames
// alone also asks for a game script, the one found for the model.
bool GameScriptOptions::take(const QStringList& arguments, int& i, QString& error)
{
    const QString& option = arguments[i];
    if (option == QLatin1String("--game-script")) {
        given = true;
        // Steps over the file name, so that parse() does not count it as a model.
        if (i + 1 < arguments.size() && isScriptFile(arguments[i + 1]))
            script = arguments[++i];
        return true;
    }
    if (option == QLatin1String("--list-callins") || option == QLatin1String("--no-create")) {
        given = true;
        (option == QLatin1String("--list-callins") ? listCallins : noCreate) = true;
        return true;
    }
    if (option != QLatin1String("--call") && option != QLatin1String("--frames"))
        return false;
    given = true;
    QString value;
    if (!takeOptionValue(arguments, i, value, error))
        return true;
    Step step;
    if (option == QLatin1String("--call")) {
        if (parseCall(value, step, error))
            steps << step;
        return true;
    }
    bool ok = false;
    step.frames = value.toInt(&ok);
    // 0 is allowed and adds a step without frames; "-1" and "ten" are refused and add none.
    if (!ok || step.frames < 0)
        error = QStringLiteral("--frames needs a whole number of frames, 0 or more");
    else
        steps << step;
    return true;
}

int runGameScript(const GameScriptOptions& options, const QString& modelFile, bool info)
{
    Mesh* root = Mesh::instance();
    // The unit definition's facts also serve a script chosen by hand.
    const FoundScripts found = findGameScripts(modelFile);
    const QString file = options.script.isEmpty() ? findScript(found, modelFile) : options.script;
    if (file.isEmpty())
        return 1;
    QString error;
    const GameModel model = GameModel::of(root, modelFile);
    const std::unique_ptr<GameScript> script = GameScript::open(file, model, found.facts, error);
    if (!script) {
        printError(error);
        return 1;
    }
    // Listing ends before start() and the steps, so no pose is applied to the model.
    if (options.listCallins) {
        for (const QString& name : script->callins())
            std::printf("%s\n", qUtf8Printable(name));
        return 0;
    }
    if (!options.noCreate)
        script->start();
    if (!runSteps(*script, options))
        return 1;
    // Has to follow the steps and precede the printing, so that the JSON is made from the posed
    // model.
    script->applyPose(root);
    if (info) {
        printInfo(modelInfoJson(modelFile, root, false, [&](QByteArray& out, int part) {
            appendPose(out, *script, part);
        }));
    }
    return 0;
}
