#pragma once

#include "cobfile.h"
#include "gamescript.h"

#include <memory>

// A COB script playing on one unit, with the game's scheduling: threads run until they sleep,
// wait or end; each frame the clock moves 33 ms, the running threads run, then the sleepers
// whose time has passed, then the animations step. A thread that does something the game
// could not (an unknown instruction, a jump out of its function, a piece or function that does
// not exist, too deep calls, a full stack, too many instructions without a pause) stops with
// one message; the others go on.
class CobScript : public GameScript
{
public:
    CobScript(const QString& fileName, CobFile cob, const GameModel& model, const UnitFacts& facts);
    ~CobScript() override;

    QStringList callins() const override;
    CallResult call(const QString& name, const std::vector<double>& arguments) override;
    void start() override;
    double angleArgument(double degrees) const override { return degrees * 65536.0 / 360.0; }
    double lengthArgument(double elmos) const override { return elmos * 65536.0; }

    const CobFile& cob() const { return script; }
    int threadCount() const { return int(threads.size()); }

    // The most instructions a thread may run before it sleeps, waits or ends, and the most
    // threads a unit may have (real scripts run a few dozen at most).
    static constexpr int INSTRUCTION_LIMIT = 100000;
    static constexpr int THREAD_LIMIT = 256;

protected:
    void stepFrame() override;
    void activate(bool on) override;
    int modelPart(int scriptPiece) const override;

private:
    struct Thread;

    // Runs the thread until it blocks or ends; a sleeper joins the sleepers.
    void run(Thread& thread);
    void execute(Thread& thread);
    void instruction(Thread& thread, int32_t word);
    // Each is false when the opcode is none of its own.
    bool animationInstruction(Thread& thread, int32_t opcode);
    bool valueInstruction(Thread& thread, int32_t opcode);
    bool comparison(Thread& thread, int32_t opcode);
    bool flowInstruction(Thread& thread, int32_t opcode);
    // The inline operands; false after a fault.
    bool fetch(Thread& thread, int count, int32_t* operands);
    // A piece (and an axis) operand and the model part it names (-1: the model lacks it).
    bool pieceOperands(Thread& thread, bool withAxis, int32_t* operands, int& part);
    void push(Thread& thread, int32_t value);
    int32_t divide(Thread& thread, int32_t a, int32_t b, bool remainder);
    void fault(Thread& thread, const QString& what);
    static bool laterWake(const Thread* a, const Thread* b);
    void signal(int32_t bits);
    void release(const GameAnimation::Finished& finished);
    void releaseFinished();
    void registerStarted();
    void dropDead();
    bool callFunction(Thread& thread, int32_t function, int32_t count, bool startThread);
    // The callin of that name when it has code (the game would run into the next function).
    int callin(const QString& name) const;

    CobFile script;
    std::vector<int> pieceToPart; // by script piece: the model part, -1 when the model lacks it
    std::vector<std::unique_ptr<Thread>> threads;
    std::vector<Thread*> running, pending, started;
    std::vector<Thread*> sleepers; // a heap: the earliest wake time first
    std::vector<int32_t> statics;
    std::vector<bool> fireCallin; // by function: SHOW in it makes a muzzle flare
    int64_t clock = 0;
    uint32_t sleepSerial = 0;
    int callDepth = 0;
    bool inFrame = false;
};
