#pragma once

#include "gamescript.h"

#include "mesh/matrix4.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class Mesh;

// A game's own unit script playing on the editor's model as the game plays it on the unit:
// the game's frames (30 a second) fall due as time passes, at a chosen speed, and what a player
// of the game makes the unit do (walk, aim, fire, switch on, build, take a hit, die) becomes the
// callins the game would call. The pose goes into the parts' script state after every frame;
// nothing of the model's own data changes.
class GamePlayer
{
public:
    static constexpr int FRAMES_PER_SECOND = 30;
    // While the user aims, the aim is sent again this often, as the game keeps aiming.
    static constexpr int AIM_REPEAT_FRAMES = 15;

    // A piece thrown away by the script: a copy of the part flying from where it was.
    struct Debris
    {
        int part;      // in the model's depth-first order
        Matrix4 frame; // in the model's space
    };

    // Opens the script for the model below `root` (read from `modelFile`) and runs what the game
    // runs when the unit appears. False with a message when the script cannot be played.
    bool open(const QString& scriptFile, const QString& modelFile, const UnitFacts& facts,
              Mesh* root, QString& error);
    // Leaves the parts at rest.
    void close(Mesh* root);
    bool isOpen() const { return bool(script); }
    const QString& scriptFile() const { return file; }
    const GameScript* gameScript() const { return script.get(); }

    // Opens the same script again, on the model as it is now, from the rest pose.
    bool restart(Mesh* root, QString& error);
    // The part names the script was opened for, in the model's depth-first order: when the
    // model's differ, the script must be restarted.
    const QStringList& pieceNames() const { return names; }
    static QStringList partNames(Mesh* root);

    void setMessageSink(ORVA::MessageSink sink);
    void setSpeed(double factor) { rate = factor; }
    double speed() const { return rate; }

    // Time passes (seconds on the clock): the frames now due run. Returns how many did.
    int advance(double seconds, Mesh* root);
    void stepFrames(int frames, Mesh* root);
    // Puts the script's pose into the parts below `root`: after a callin, whose turns and moves
    // "now" show at once.
    void applyPose(Mesh* root);

    bool defines(const QString& callin) const;
    // The first weapon's callin of that kind ("AimWeapon" gives AimWeapon1, else AimPrimary);
    // empty when the script has neither.
    QString weaponCallin(const QString& kind) const;

    void walk(bool on);
    bool walking() const { return isWalking; }
    // Aims the first weapon (degrees, heading + to the left, pitch + up), again every
    // AIM_REPEAT_FRAMES frames until stopAiming().
    void aim(double headingDegrees, double pitchDegrees);
    void stopAiming() { aiming = false; }
    // One shot as the game orders it: fire, the projectile, which piece it leaves from, the
    // end of the burst, the unit rocked back.
    void fire();
    void activate(bool on);
    void build(bool on);
    // A hit from that direction in the unit's space (z forward, x left), as 500 times it.
    void hit(double z, double x);
    // Death at a severity of 0 to 100: the script plays it; when Killed returns, the unit is
    // gone but for the pieces it threw away.
    void kill(int severity);
    bool killed() const { return dying; }
    // The wreck level Killed returned, once it has.
    std::optional<double> wreckLevel() const;
    GameScript::CallResult call(const QString& name, const std::vector<double>& arguments);

    // Pieces the last shot named (-1 for none): where the weapon aims from and where the shot
    // leaves.
    int aimFromPart() const { return aimFrom; }
    int muzzlePart() const { return muzzle; }
    const std::vector<Debris>& debris() const { return thrown; }
    // Where part `index` (depth-first order) is now, in the model's space.
    Vec3 partOrigin(int index) const;

private:
    struct Flying
    {
        int part;
        Vec3 at, velocity; // model units (per frame)
        Vec3 angle, spin;  // degrees (per frame)
        int frames = 0;    // in flight
    };

    void frameDone();
    void throwPiece(int part, int flags);
    float nextRandom();
    // The model part of the piece in the callin's first output, -1 for none.
    int queriedPart(const QString& callin);

    std::unique_ptr<GameScript> script;
    ORVA::MessageSink messages;
    QString file, modelFile;
    UnitFacts facts;
    QStringList names;
    double rate = 1.0;
    double pendingSeconds = 0.0;
    bool isWalking = false;
    bool aiming = false;
    double aimHeading = 0.0, aimPitch = 0.0;
    int framesSinceAim = 0;
    bool dying = false;
    bool gone = false;
    int aimFrom = -1, muzzle = -1;
    std::vector<Flying> flying;
    std::vector<Debris> thrown;
    uint32_t randomState = 1;
};
