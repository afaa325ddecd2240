#pragma once

#include "gameanimation.h"
#include "gamemodel.h"
#include "scriptmessages.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Mesh;

// What the viewer knows of the unit beyond its model (from its unit definition when found).
struct UnitFacts
{
    float maxVelocity = 1.0f; // elmos per frame
};

// Something a script does that is not a pose: the editor may draw it.
struct GameEffect
{
    enum Kind
    {
        Explode, // value: the explosion flags
        Sfx,     // value: the effect type
        Flare,   // a muzzle flare at the piece
        Sound    // value: the sound's index; piece -1
    };
    Kind kind;
    int piece; // model part, -1 for none
    int value;
};

// A game's own unit script playing on one unit: a compiled COB script or a Lua unit script.
// The owner loads it, calls its callins, steps it frame by frame (30 a second) and reads the
// pose of every model part; the script's messages go to the sink.
class GameScript
{
public:
    // What a callin gave back.
    struct CallResult
    {
        bool found = false;    // the script defines the callin
        bool finished = false; // it ran to its end without blocking (or failing)
        double value = 0;      // its return value (COB: the return code, −1 without one)
        // COB: its parameters as it left them (QueryWeapon's piece); Lua: its return values
        std::vector<double> outputs;
    };

    virtual ~GameScript();

    // Reads the script file (.cob or .lua, by its extension) for the model; null with a message
    // naming the file when it cannot be read or set up. Lua scripts run their body here.
    static std::unique_ptr<GameScript> open(const QString& fileName, const GameModel& model,
                                            const UnitFacts& facts, QString& error);

    const QString& fileName() const { return file; }
    const GameModel& model() const { return gameModel; }
    const GameAnimation& animation() const { return pose; }
    int frame() const { return frameNumber; }

    // The callins the script defines (COB: in the order of the file; Lua: by name).
    virtual QStringList callins() const = 0;
    // Calls a callin as the game calls it (COB arguments in COB units: lengths·65536, angles
    // 65536 a turn; Lua arguments as Lua numbers).
    virtual CallResult call(const QString& name, const std::vector<double>& arguments) = 0;
    // An angle in degrees, or a length in elmos, as this script's callins take them.
    virtual double angleArgument(double degrees) const = 0;
    virtual double lengthArgument(double elmos) const = 0;
    // A callin's argument written by a user: "<D>" D degrees, "[L]" L elmos, a plain number as
    // the script takes it. False when the text is none of those.
    bool argument(QString text, double& value) const;
    // What the game does when the unit appears: Create, and for COB SetMaxReloadTime(3000).
    virtual void start() = 0;
    // Runs the threads and the animations for `frames` frames.
    void step(int frames);

    void setMessageSink(ORVA::MessageSink sink) { messages = std::move(sink); }
    void setEffectSink(std::function<void(const GameEffect&)> sink) { effects = std::move(sink); }
    // Every script starts from the same seed: two runs of the same calls give the same poses.
    void setSeed(uint32_t seed) { randomState = seed; }

    // Writes the pose into the model's parts (the model the script was opened for).
    void applyPose(Mesh* root) const { gameModel.applyPose(pose, root); }
    // The model part of a piece number the script's callins give back (QueryWeapon's), -1
    // for none.
    int partOfPiece(int scriptPiece) const { return modelPart(scriptPiece); }
    // What the latest call of `callin` returned, once it has: a callin that sleeps (Killed
    // playing a death) returns while the frames run. Empty before then.
    std::optional<double> returned(const QString& callin) const;

    // The viewer's answers to the game's unit values, by their COB number.
    int32_t unitValue(int kind, const int32_t parameter[4]);
    void setUnitValue(int kind, int32_t value);

protected:
    GameScript(const QString& fileName, const GameModel& model, const UnitFacts& facts);

    virtual void stepFrame() = 0;
    // An on/off change the script asked for: the Activate or Deactivate callin.
    virtual void activate(bool on) = 0;
    // Whether a script piece (COB: its list; Lua: the model's) is valid, for PIECE_XZ and _Y.
    virtual int modelPart(int scriptPiece) const = 0;

    void report(ORVA::Level level, const QString& text);
    // Reported the first time only for each key.
    void reportOnce(const QString& key, const QString& text);
    void emitEffect(GameEffect::Kind kind, int piece, int value);
    // A call of `callin` begins (its earlier return is forgotten), and it returns `value`.
    void callinStarted(const QString& callin) { returns.remove(callin); }
    void callinReturned(const QString& callin, double value) { returns.insert(callin, value); }
    // Uniform in [low, high]; low when high < low.
    int32_t random(int32_t low, int32_t high);
    // A callin the viewer answers for: StartMoving makes the unit move, and so on.
    void noteCallin(const QString& name);

    QString file;
    GameModel gameModel;
    UnitFacts unit;
    GameAnimation pose;
    int frameNumber = 0;
    int32_t luaArguments[10] = {};

private:
    ORVA::MessageSink messages;
    std::function<void(const GameEffect&)> effects;
    QSet<QString> reported;
    int reportCount = 0;
    uint32_t randomState = 1;
    bool moving = false;
    bool active = false;
    std::map<int, int32_t> echoed; // the values the script SET that it reads back
    QHash<QString, double> returns;
};

// The number nearest to `value` that a 32-bit word holds (0 for not a number).
int32_t toWord(double value);
