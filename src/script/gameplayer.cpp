/*
 * Plays a unit script against the clock and turns user actions into callins. Time enters through
 * advance(), which converts it to whole frames; stepFrames() runs the script and frameDone() for
 * each frame, then applyPose() writes the result to the mesh. Callins go through call(), which
 * does nothing without an open script, and Lua and COB scripts get their arguments in different
 * orders. Explosions come back through the effect sink as flying pieces, which frameDone() moves
 * and applyPose() publishes as debris. The mesh passed to these methods should have the same parts
 * in the same order as the one given to open().
 */
#include "gameplayer.h"

#include "mesh/mesh.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Explosion flags of a thrown piece.
constexpr int EXPLODE_NO_DEBRIS = 32;
constexpr int EXPLODE_RECURSIVE = 16384;

// How debris flies, in elmos and degrees per frame: thrown up and out at random, pulled down
// by the map's gravity, tumbling; gone after five seconds.
constexpr float THROW_SIDEWAYS = 2.0f;
constexpr float THROW_UP_LEAST = 1.0f, THROW_UP_MORE = 3.0f;
constexpr float GRAVITY = 0.15f;
constexpr float TUMBLE = 10.0f;
constexpr int DEBRIS_FRAMES = 5 * GamePlayer::FRAMES_PER_SECOND;

// When the editor stalls, time lost is not made up in one burst of frames.
constexpr int MOST_FRAMES_AT_ONCE = 15;

// A hit or a rock comes in as 500 times its direction.
constexpr double DIRECTION_SCALE = 500.0;

// Weapon callins' old names for the first weapon.
QString primaryName(const QString& kind)
{
    if (kind == QLatin1String("AimWeapon"))
        return QStringLiteral("AimPrimary");
    if (kind == QLatin1String("AimFromWeapon"))
        return QStringLiteral("AimFromPrimary");
    if (kind == QLatin1String("QueryWeapon"))
        return QStringLiteral("QueryPrimary");
    if (kind == QLatin1String("FireWeapon"))
        return QStringLiteral("FirePrimary");
    return QString();
}

// The extension alone decides which argument order and which way of returning pieces the callins
// use.
bool isLuaScript(const QString& fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String("lua"), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList GamePlayer::partNames(Mesh* root)
{
    QStringList names;
    for (const Mesh* part : root->getTree())
        names.append(part->name);
    return names;
}

bool GamePlayer::open(const QString& scriptFile, const QString& modelFileName,
                      const UnitFacts& unitFacts, Mesh* root, QString& error)
{
    // Closing comes first, so a failed open leaves no script behind and the parts at rest.
    close(root);
    // What the script says while it is read (the pieces the model lacks) goes where the rest
    // of its messages go.
    const ORVA::MessageSink previous = messages ? ORVA::setMessageSink(messages) : nullptr;
    std::unique_ptr<GameScript> opened =
        GameScript::open(scriptFile, GameModel::of(root, modelFileName), unitFacts, error);
    // The previous sink goes back before the failure check, so it is restored on both ways out.
    if (messages)
        ORVA::setMessageSink(previous);
    if (!opened)
        return false;
    script = std::move(opened);
    file = scriptFile;
    modelFile = modelFileName;
    facts = unitFacts;
    names = partNames(root);
    // Starting from 1 again makes a reopened script throw its debris the same way.
    randomState = 1;
    script->setSeed(1);
    if (messages)
        script->setMessageSink(messages);
    // The sink captures this, so the player must stay at the same address while the script lives.
    script->setEffectSink([this](const GameEffect& effect) {
        if (effect.kind == GameEffect::Explode && effect.piece >= 0)
            throwPiece(effect.piece, effect.value);
    });
    // The script and its sinks are in place by now, so an explosion during start() already finds
    // them.
    script->start();
    applyPose(root);
    return true;
}

void GamePlayer::close(Mesh* root)
{
    // Without a script the parts' script state is left untouched.
    if (script)
        root->resetScriptData();
    script.reset();
    names.clear();
    pendingSeconds = 0.0;
    isWalking = aiming = dying = gone = false;
    framesSinceAim = 0;
    aimFrom = muzzle = -1;
    flying.clear();
    thrown.clear();
}

bool GamePlayer::restart(Mesh* root, QString& error)
{
    // open() closes the player first, but close() keeps file, modelFile and facts, so they can be
    // handed back in.
    const QString scriptFile = file;
    return open(scriptFile, modelFile, facts, root, error);
}

void GamePlayer::setMessageSink(ORVA::MessageSink sink)
{
    messages = std::move(sink);
    if (script)
        script->setMessageSink(messages);
}

int GamePlayer::advance(double seconds, Mesh* root)
{
    if (!script)
        return 0;
    pendingSeconds += seconds * rate;
    // Time is scaled by the chosen speed before it is counted. At normal speed 0.05 seconds makes
    // 1.5 frames: one runs, and about 0.017 seconds wait for the next call.
    const int due = int(std::floor(pendingSeconds * FRAMES_PER_SECOND));
    if (due <= 0)
        return 0;
    const int frames = std::min(due, MOST_FRAMES_AT_ONCE);
    // A backlog above the limit is dropped whole: after a stall of one second 30 frames are due,
    // 15 run and the rest are forgotten.
    pendingSeconds = frames < due ? 0.0 : pendingSeconds - double(frames) / FRAMES_PER_SECOND;
    stepFrames(frames, root);
    return frames;
}

void GamePlayer::stepFrames(int frames, Mesh* root)
{
    if (!script)
        return;
    // Frames run singly so that a repeated aim or the end of Killed takes effect between them;
    // only the last pose is written to the mesh.
    for (int i = 0; i < frames; ++i) {
        script->step(1);
        frameDone();
    }
    applyPose(root);
}

bool GamePlayer::defines(const QString& callin) const
{
    return script && script->callins().contains(callin);
}

QString GamePlayer::weaponCallin(const QString& kind) const
{
    // A kind with no old name, such as Shot, yields an empty entry that is skipped, so Shot1 is
    // tried and then Shot.
    for (const QString& name : {kind + QLatin1Char('1'), primaryName(kind), kind})
        if (!name.isEmpty() && defines(name))
            return name;
    return QString();
}

GameScript::CallResult GamePlayer::call(const QString& name, const std::vector<double>& arguments)
{
    if (!script)
        return {};
    return script->call(name, arguments);
}

void GamePlayer::walk(bool on)
{
    isWalking = on;
    if (on)
        call(QStringLiteral("StartMoving"), {0});
    else
        call(QStringLiteral("StopMoving"), {});
}

// Lua scripts take the weapon's number first and give pieces back as their result; COB
// scripts are called by the weapon's own name and write pieces into their parameters.
void GamePlayer::aim(double headingDegrees, double pitchDegrees)
{
    // The angles are kept even when the script has no aim callin, because fire() takes the recoil
    // direction from the heading.
    aimHeading = headingDegrees;
    aimPitch = pitchDegrees;
    aiming = true;
    framesSinceAim = 0;
    const QString name = weaponCallin(QStringLiteral("AimWeapon"));
    if (name.isEmpty())
        return;
    std::vector<double> arguments{script->angleArgument(headingDegrees),
                                  script->angleArgument(pitchDegrees)};
    if (isLuaScript(file))
        arguments.insert(arguments.begin(), 1);
    call(name, arguments);
}

int GamePlayer::queriedPart(const QString& kind)
{
    const QString name = weaponCallin(kind);
    if (name.isEmpty())
        return -1;
    const bool lua = isLuaScript(file);
    const GameScript::CallResult result = call(name, {lua ? 1.0 : 0.0});
    if (lua)
        return script->partOfPiece(int(result.value));
    return result.outputs.empty() ? -1 : script->partOfPiece(int(result.outputs[0]));
}

void GamePlayer::fire()
{
    if (!script)
        return;
    const bool lua = isLuaScript(file);
    const std::vector<double> weapon = lua ? std::vector<double>{1} : std::vector<double>{};
    aimFrom = queriedPart(QStringLiteral("AimFromWeapon"));
    const QString fireName = weaponCallin(QStringLiteral("FireWeapon"));
    if (!fireName.isEmpty())
        call(fireName, weapon);
    const QString shotName = weaponCallin(QStringLiteral("Shot"));
    if (!shotName.isEmpty())
        call(shotName, lua ? weapon : std::vector<double>{0});
    // The muzzle is asked for after the shot callins, so a script that switches barrels in them
    // names the new one.
    muzzle = queriedPart(QStringLiteral("QueryWeapon"));
    const QString endName = weaponCallin(QStringLiteral("EndBurst"));
    if (!endName.isEmpty())
        call(endName, weapon);
    // The shot pushes the unit back, away from where it aims.
    const double radians = aimHeading * M_PI / 180.0;
    // The push is the reverse of the heading: 0 degrees gives z -1, and 90 degrees, to the left,
    // gives x -1.
    const double z = -std::cos(radians), x = -std::sin(radians);
    // Lua takes x before z and COB z before x. At heading 0 Lua gets (0, -500) and COB (-500, 0).
    if (lua)
        call(QStringLiteral("RockUnit"), {x * DIRECTION_SCALE, z * DIRECTION_SCALE});
    else
        call(QStringLiteral("RockUnit"), {z * DIRECTION_SCALE, x * DIRECTION_SCALE});
}

void GamePlayer::activate(bool on)
{
    call(on ? QStringLiteral("Activate") : QStringLiteral("Deactivate"), {});
}

void GamePlayer::build(bool on)
{
    if (on)
        call(QStringLiteral("StartBuilding"), {0, 0});
    else
        call(QStringLiteral("StopBuilding"), {});
}

void GamePlayer::hit(double z, double x)
{
    // The same swap as in fire(): a hit with z 1 and x 0 reaches COB as (500, 0) and Lua as (0,
    // 500, 0, 0).
    if (isLuaScript(file))
        call(QStringLiteral("HitByWeapon"), {x * DIRECTION_SCALE, z * DIRECTION_SCALE, 0, 0});
    else
        call(QStringLiteral("HitByWeapon"), {z * DIRECTION_SCALE, x * DIRECTION_SCALE});
}

void GamePlayer::kill(int severity)
{
    // A unit dies once; later calls are ignored until close() clears the flag.
    if (!script || dying)
        return;
    dying = true;
    aiming = false;
    const double level = std::clamp(severity, 0, 100);
    // Lua scripts are told the recent damage against the unit's health; COB scripts the share.
    const GameScript::CallResult result = isLuaScript(file)
        ? call(QStringLiteral("Killed"), {level, 100})
        : call(QStringLiteral("Killed"), {level, 0});
    // With no Killed callin, or one that finishes within the call, the unit vanishes at the next
    // applyPose(). Otherwise frameDone() waits for its return value.
    gone = !result.found || result.finished;
}

std::optional<double> GamePlayer::wreckLevel() const
{
    return script ? script->returned(QStringLiteral("Killed")) : std::nullopt;
}

void GamePlayer::frameDone()
{
    // aim() sets the counter back to 0, so the repeat comes each half second.
    if (aiming && ++framesSinceAim >= AIM_REPEAT_FRAMES)
        aim(aimHeading, aimPitch);
    if (dying && !gone && wreckLevel())
        gone = true;
    // Position moves before gravity acts. A piece thrown up at 1 elmo per frame loses 0.15 each
    // frame and starts to fall after about 7.
    for (Flying& f : flying) {
        f.at += f.velocity;
        f.velocity.y -= GRAVITY * script->model().unitsPerElmo;
        f.angle += f.spin;
        ++f.frames;
    }
}

float GamePlayer::nextRandom()
{
    // The same throws in every run of the same calls.
    randomState = randomState * 1103515245u + 12345u;
    // Bits 8 to 23 are used because the lowest bits of such a generator repeat soonest. The result
    // runs from 0 to 1, both included.
    return float((randomState >> 8) & 0xFFFFu) / 65535.0f;
}

void GamePlayer::throwPiece(int part, int flags)
{
    const GameModel& model = script->model();
    if (part >= int(model.parts.size()) || (flags & EXPLODE_NO_DEBRIS))
        return;
    const float unit = model.unitsPerElmo;
    Flying f;
    f.part = part;
    f.at = partOrigin(part);
    // Sideways speed lies between -2 and 2 elmos per frame and upward speed between 1 and 4; at
    // 0.5 units per elmo the latter is 0.5 to 2 model units.
    f.velocity =
        Vec3((nextRandom() * 2 - 1) * THROW_SIDEWAYS, THROW_UP_LEAST + nextRandom() * THROW_UP_MORE,
             (nextRandom() * 2 - 1) * THROW_SIDEWAYS)
        * unit;
    f.spin = Vec3(nextRandom() * 2 - 1, nextRandom() * 2 - 1, nextRandom() * 2 - 1) * TUMBLE;
    flying.push_back(f);
    // In depth-first order children follow their parent, so the search starts behind it and the
    // recursion ends. Passing the flags on brings in grandchildren too.
    if (flags & EXPLODE_RECURSIVE)
        for (int child = part + 1; child < int(model.parts.size()); ++child)
            if (model.parts[size_t(child)].parent == part)
                throwPiece(child, flags);
}

Vec3 GamePlayer::partOrigin(int index) const
{
    const GameModel& model = script->model();
    // An index outside the model, such as the -1 of a query that named no piece, gives the zero
    // point. A script must be open.
    if (index < 0 || index >= int(model.parts.size()))
        return Vec3();
    return model.origin(script->animation(), index) * model.unitsPerElmo;
}

void GamePlayer::applyPose(Mesh* root)
{
    script->applyPose(root);
    // GameModel::applyPose() sets the parts' flags afresh, so the hidden bit has to be added after
    // the pose is written.
    if (gone)
        for (Mesh* part : root->getTree())
            part->scriptFlags |= PIECE_HIDDEN;
    // Old debris is dropped here and not in frameDone(); a piece still shows at 150 frames and
    // goes at 151.
    flying.erase(std::remove_if(flying.begin(), flying.end(),
                                [](const Flying& f) { return f.frames > DEBRIS_FRAMES; }),
                 flying.end());
    thrown.clear();
    for (const Flying& f : flying)
        thrown.push_back({f.part, Matrix4::translation(f.at) * Matrix4::rotationXYZ(f.angle)});
}
