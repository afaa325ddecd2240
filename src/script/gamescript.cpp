/*
 * Stands in for the game around a unit script: it counts frames, answers reads of unit values, and
 * handles messages, effects and random numbers. Reads arrive in unitValue() and writes in
 * setUnitValue(); the two share the active flag, the Lua slots and the map of echoed values.
 * noteCallin() has to be told of callins, since activation and current speed are answered from the
 * flags it sets. Many fractional answers are whole numbers with 65536 to the unit, and toWord()
 * keeps them within 32 bits.
 */
#include "gamescript.h"

#include <cmath>
#include <limits>

namespace {

constexpr int MESSAGE_LIMIT = 100;
// A full turn is 65536, so a quarter turn is 16384.
constexpr double COB_ANGLE_PER_RADIAN = 32768.0 / M_PI;
constexpr int32_t OWN_ID = 1;

// The unit values by their COB number.
enum Kind : int
{
    ACTIVATION = 1,
    STANDINGMOVEORDERS = 2,
    STANDINGFIREORDERS = 3,
    HEALTH = 4,
    PIECE_XZ = 7,
    PIECE_Y = 8,
    UNIT_HEIGHT = 11,
    XZ_ATAN = 12,
    XZ_HYPOT = 13,
    ATAN = 14,
    HYPOT = 15,
    BUILD_PERCENT_LEFT = 17,
    CURRENT_SPEED = 29,
    MAX_ID = 70,
    MY_ID = 71,
    UNIT_ALLIED = 74,
    MAX_SPEED = 75,
    UPRIGHT = 79,
    POW = 80,
    PRINT = 81,
    TARGET_ID = 83,
    LAST_ATTACKER_ID = 84,
    TRANSPORT_ID = 94,
    SHIELD_POWER = 95,
    PLAY_SOUND = 101,
    LUA0 = 110,
    LUA9 = 119,
    WEAPON_RELOADSTATE = 125,
    WEAPON_PROJECTILE_SPEED = 130,
    MIN = 131,
    MAX = 132,
    ABS = 133,
    GAME_FRAME = 134,
    KSIN = 135,
    KCOS = 136,
    KTAN = 137,
    SQRT = 138,
    OLD_MIN_ID = 69,
    OLD_SHARED_VARIABLE = 1030
};

// The kinds whose SET the viewer keeps, to answer the script's own GETs.
bool echoes(int kind)
{
    // A kind missing from this list is not stored, so apart from activation and the Lua slots,
    // setting it has no effect.
    switch (kind) {
    case STANDINGMOVEORDERS:
    case STANDINGFIREORDERS:
    case 5:  // INBUILDSTANCE
    case 6:  // BUSY
    case 18: // YARD_OPEN
    case 20: // ARMORED
    case 76: // CLOAKED
    case 77: // WANT_CLOAK
    case UPRIGHT:
    case MAX_SPEED:
        return true;
    default:
        return false;
    }
}

// The kinds the game knows whose viewer answer is 0.
bool answersZero(int kind)
{
    // Kinds 5, 6, 18, 20, 76 and 77 are also kept by echoes(): they read 0 only until the script
    // sets them.
    return (kind >= 9 && kind <= 10) || kind == 16 || (kind >= 19 && kind <= 20) || kind == 28
        || kind == 32 || kind == 34 || (kind >= 72 && kind <= 73) || kind == 78 || kind == 82
        || (kind >= 85 && kind <= 91) || (kind >= 96 && kind <= 100) || kind == 102
        || (kind >= 106 && kind <= 109) || (kind >= 120 && kind <= 124) || kind == OLD_MIN_ID
        || kind == OLD_SHARED_VARIABLE || kind == 5 || kind == 6 || kind == 18 || kind == 76
        || kind == 77;
}

// x in the high half, z in the low half, each a signed 16-bit number of elmos.
void unpackXZ(int32_t packed, double& x, double& z)
{
    // The casts to 16 bits restore the sign: 0x0003FFFE unpacks to x 3 and z -2.
    x = double(int16_t(uint32_t(packed) >> 16));
    z = double(int16_t(uint32_t(packed) & 0xFFFFu));
}

int32_t packXZ(float x, float z)
{
    // Fractions are cut towards zero and only the low 16 bits of each number survive. Without the
    // mask on z, a negative z would fill the half that holds x.
    const uint32_t high = uint32_t(toWord(x)) & 0xFFFFu, low = uint32_t(toWord(z)) & 0xFFFFu;
    return int32_t((high << 16) | low);
}

} // namespace

// Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2. NaN and values beyond the range are caught
// before the cast, whose result would be undefined for them.
int32_t toWord(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

// The pose gets one entry per model part, so a part number indexes both.
GameScript::GameScript(const QString& fileName, const GameModel& model, const UnitFacts& facts)
    : file(fileName), gameModel(model), unit(facts), pose(int(model.parts.size()))
{}

GameScript::~GameScript() = default;

void GameScript::step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        // Counted before the frame runs, so a script that reads GAME_FRAME sees the number of the
        // frame it is in.
        ++frameNumber;
        stepFrame();
    }
}

// Text in angle brackets, as in <90>, is an angle and text in square brackets a length; both are
// converted for the script, while a bare number passes unchanged. On failure value may already
// have been overwritten.
bool GameScript::argument(QString text, double& value) const
{
    text = text.trimmed();
    const bool angle = text.startsWith(QLatin1Char('<')) && text.endsWith(QLatin1Char('>'));
    const bool length = text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
    if (angle || length)
        text = text.mid(1, text.size() - 2);
    bool ok = false;
    value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    if (angle)
        value = angleArgument(value);
    else if (length)
        value = lengthArgument(value);
    return true;
}

// Stays empty until a result is stored under that name, which is how GamePlayer learns that Killed
// has returned.
std::optional<double> GameScript::returned(const QString& callin) const
{
    const auto found = returns.constFind(callin);
    return found == returns.cend() ? std::nullopt : std::optional<double>(*found);
}

void GameScript::report(ORVA::Level level, const QString& text)
{
    if (reportCount > MESSAGE_LIMIT)
        return;
    // The message that takes the count to 101 is replaced by the notice, and those after it are
    // dropped.
    const QString message = ++reportCount > MESSAGE_LIMIT
        ? QStringLiteral("%1: more messages follow; they are not shown").arg(file)
        : text;
    if (!messages) {
        ORVA::writeMessage(level, ORVA::Source::None, message);
        return;
    }
    // The level is used as an index, so this order must match that of ORVA::Level.
    static const char* const prefixes[] = {"[info] ", "[debug] ", "[error] ", "[critical] "};
    messages(QLatin1String(prefixes[int(level)]) + message);
}

void GameScript::reportOnce(const QString& key, const QString& text)
{
    // A repeated key returns before report(), so it does not use up the message limit.
    if (reported.contains(key))
        return;
    reported.insert(key);
    report(ORVA::Level::Info, text);
}

void GameScript::emitEffect(GameEffect::Kind kind, int piece, int value)
{
    if (effects)
        effects({kind, piece, value});
}

// Both ends are included: for 1 to 6 the range is 6, and a remainder of 0 to 5 is added to 1. An
// empty or reversed range gives low and leaves the state alone. The state must not be 0, since the
// shifts would keep it there.
int32_t GameScript::random(int32_t low, int32_t high)
{
    if (high <= low)
        return low;
    // xorshift32: small, fast and the same everywhere.
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    // The width is worked out in 64 bits because the full 32-bit span has 2^32 values.
    const uint64_t range = uint64_t(int64_t(high) - int64_t(low)) + 1;
    return int32_t(int64_t(low) + int64_t(randomState % range));
}

void GameScript::noteCallin(const QString& name)
{
    if (name == QLatin1String("StartMoving"))
        moving = true;
    else if (name == QLatin1String("StopMoving"))
        moving = false;
    else if (name == QLatin1String("Activate"))
        active = true;
    else if (name == QLatin1String("Deactivate"))
        active = false;
}

int32_t GameScript::unitValue(int kind, const int32_t p[4])
{
    // A value the script has set wins over the answers below, so UPRIGHT reads 1 only until it is
    // set.
    const auto kept = echoed.find(kind);
    if (kept != echoed.end())
        return kept->second;
    double x = 0, z = 0;
    switch (kind) {
    case ACTIVATION:
        return active ? 1 : 0;
    case STANDINGMOVEORDERS:
        return 1;
    case STANDINGFIREORDERS:
        return 2;
    case HEALTH:
        return 100;
    case PIECE_XZ:
    case PIECE_Y: {
        const int part = modelPart(p[0]);
        if (part < 0)
            return 0;
        const Vec3 at = gameModel.origin(pose, part);
        // PIECE_XZ packs whole elmos, while PIECE_Y counts 65536 to the elmo: a height of 10 reads
        // 655360.
        return kind == PIECE_XZ ? packXZ(at.x, at.z) : toWord(double(at.y) * 65536.0);
    }
    case UNIT_HEIGHT:
        return toWord(double(gameModel.radius) * 65536.0);
    case XZ_ATAN:
        unpackXZ(p[0], x, z);
        // The half turn added here moves the result from -32768…32768 to 0…65536: x 0 and z 1 give
        // 32768, x 1 and z 0 give 49152. ATAN below adds none.
        return toWord(std::atan2(x, z) * COB_ANGLE_PER_RADIAN + 32768.0);
    case XZ_HYPOT:
        unpackXZ(p[0], x, z);
        return toWord(std::hypot(x, z) * 65536.0);
    case ATAN:
        return toWord(std::atan2(double(p[0]), double(p[1])) * COB_ANGLE_PER_RADIAN);
    case HYPOT:
        return toWord(std::hypot(double(p[0]), double(p[1])));
    case BUILD_PERCENT_LEFT:
        return 0;
    case CURRENT_SPEED:
        return moving ? toWord(double(unit.maxVelocity) * 65536.0) : 0;
    case MAX_ID:
    case MY_ID:
        return OWN_ID;
    case UNIT_ALLIED:
    case UPRIGHT:
        return 1;
    case MAX_SPEED:
        return toWord(double(unit.maxVelocity) * 65536.0);
    case POW:
        // Both operands and the result count 65536 as one: 131072 to the power 196608 is 2 cubed,
        // which gives 524288.
        return toWord(std::pow(p[0] / 65536.0, p[1] / 65536.0) * 65536.0);
    case PRINT:
        report(ORVA::Level::Info,
               QStringLiteral("%1: %2 %3 %4 %5").arg(file).arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]));
        return 0;
    case TARGET_ID:
    case LAST_ATTACKER_ID:
    case TRANSPORT_ID:
    case SHIELD_POWER:
        return -1;
    case PLAY_SOUND:
        return 1; // the viewer plays none: every sound is "not valid"
    case MIN:
        return std::min(p[0], p[1]);
    case MAX:
        return std::max(p[0], p[1]);
    case ABS:
        // Going through double lets the lowest 32-bit number, whose magnitude does not fit, end at
        // the highest one.
        return toWord(std::fabs(double(p[0])));
    case GAME_FRAME:
        return frameNumber;
    case KSIN:
        // The sine is scaled by 1024, so a quarter turn of 16384 gives 1024.
        return toWord(1024.0 * std::sin(p[0] / COB_ANGLE_PER_RADIAN));
    case KCOS:
        return toWord(1024.0 * std::cos(p[0] / COB_ANGLE_PER_RADIAN));
    case KTAN:
        return toWord(1024.0 * std::tan(p[0] / COB_ANGLE_PER_RADIAN));
    case SQRT:
        return p[0] > 0 ? toWord(std::floor(std::sqrt(double(p[0])))) : 0;
    default:
        break;
    }
    if (kind >= LUA0 && kind <= LUA9)
        return luaArguments[kind - LUA0];
    if (kind >= WEAPON_RELOADSTATE && kind <= WEAPON_PROJECTILE_SPEED)
        return -1;
    // The result is 0 either way; the list only decides whether the read is reported, once per
    // kind.
    if (!answersZero(kind))
        reportOnce(
            QStringLiteral("get %1").arg(kind),
            QStringLiteral("%1: unknown unit value %2 read; it reads 0").arg(file).arg(kind));
    return 0;
}

void GameScript::setUnitValue(int kind, int32_t value)
{
    if (kind == ACTIVATION) {
        const bool on = value != 0;
        // Only a change reaches activate(), and the flag is set before it, so a script that sets
        // the same value again from there does not start another round.
        if (on != active) {
            active = on;
            activate(on);
        }
    } else if (kind >= LUA0 && kind <= LUA9) {
        luaArguments[kind - LUA0] = value;
    } else if (echoes(kind)) {
        echoed[kind] = value;
        // CURRENT_SPEED is answered from maxVelocity, so a new top speed must reach it too: 131072
        // becomes 2.
        if (kind == MAX_SPEED)
            unit.maxVelocity = float(value / 65536.0);
    }
}
