/*
 * Interprets COB bytecode as cooperative threads and turns their piece commands into animations on
 * a pose. A callin enters through call(), which runs a new thread at once until it blocks or ends;
 * stepFrame() resumes threads later. Runnable threads queue in pending and then running, sleepers
 * lie in a heap, and those that wait for an animation are found by release() once pose reports its
 * end. The list threads owns the thread objects and the other lists hold plain pointers, so ended
 * threads stay in place until dropDead() clears those lists and frees them.
 */
#include "cobscript.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t TIME_STEP = 33; // ms: the game's COB clock runs 1 % slow
constexpr int STACK_SIZE = 1024;
constexpr size_t MAX_CALL_DEPTH = 64;
constexpr int MAX_NESTED_CALLINS = 8;
constexpr float ELMOS_PER_COB = 1.0f / 65536.0f;
constexpr float RADIANS_PER_COB = float(M_PI / 32768.0);

using namespace CobOpcode;

// Matches the three old names exactly but FireWeapon as a prefix, with no check of the number
// after it.
bool isFireCallin(const QString& name)
{
    static const QStringList old = {QStringLiteral("FirePrimary"), QStringLiteral("FireSecondary"),
                                    QStringLiteral("FireTertiary")};
    return old.contains(name) || name.startsWith(QLatin1String("FireWeapon"));
}

// The weapon callins of the game, for weapons 1…32.
bool isWeaponCallin(const QString& name)
{
    static const char* const prefixes[] = {"AimWeapon",  "AimFromWeapon", "QueryWeapon",
                                           "FireWeapon", "Shot",          "EndBurst",
                                           "BlockShot",  "TargetWeight"};
    for (const char* prefix : prefixes) {
        if (!name.startsWith(QLatin1String(prefix)))
            continue;
        const QStringView number = QStringView(name).mid(qsizetype(std::strlen(prefix)));
        bool ok = false;
        const int n = number.toInt(&ok);
        // The first prefix that fits settles it, as none of them begins another. toInt() would
        // read "07" and "+7" as 7, so those spellings are refused here: AimWeapon7 is a callin,
        // while AimWeapon07, AimWeapon0 and AimWeapon33 are not.
        return ok && n >= 1 && n <= 32 && !number.startsWith(QLatin1Char('0'))
            && !number.startsWith(QLatin1Char('+'));
    }
    return false;
}

bool isCallin(const QString& name)
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char* n : {"Create",
                              "SetMaxReloadTime",
                              "StartMoving",
                              "StopMoving",
                              "Activate",
                              "Deactivate",
                              "Killed",
                              "Destroy",
                              "AimPrimary",
                              "AimSecondary",
                              "AimTertiary",
                              "AimFromPrimary",
                              "AimFromSecondary",
                              "AimFromTertiary",
                              "QueryPrimary",
                              "QuerySecondary",
                              "QueryTertiary",
                              "FirePrimary",
                              "FireSecondary",
                              "FireTertiary",
                              "RockUnit",
                              "HitByWeapon",
                              "HitByWeaponId",
                              "SetSpeed",
                              "SetDirection",
                              "Go",
                              "MoveRate0",
                              "MoveRate1",
                              "MoveRate2",
                              "MoveRate3",
                              "setSFXoccupy",
                              "StartBuilding",
                              "StopBuilding",
                              "QueryNanoPiece",
                              "QueryBuildInfo",
                              "QueryLandingPadCount",
                              "QueryLandingPad",
                              "BeginTransport",
                              "QueryTransport",
                              "TransportPickup",
                              "TransportDrop",
                              "EndTransport",
                              "StartUnload",
                              "Falling",
                              "Landed"})
            set.insert(QLatin1String(n));
        return set;
    }();
    return names.contains(name) || isWeaponCallin(name);
}

// Sums go through unsigned words because signed overflow is undefined in C++, and here they wrap:
// 2147483647 + 1 becomes −2147483648.
uint32_t u(int32_t v)
{
    return uint32_t(v);
}

} // namespace

struct CobScript::Thread
{
    // Done is a thread that returned from its first function, Dead one that a fault or a signal
    // stopped. call() gives outputs for Done alone; dropDead() removes both.
    enum State
    {
        Run,
        Sleep,
        WaitTurn,
        WaitMove,
        Done,
        Dead
    };

    struct Frame
    {
        int32_t function;
        int32_t returnAddress; // −1 for the thread's first function
        // The stack slot of local 0. With 5 values on the stack and a call that takes 2 of them,
        // base is 3, so the arguments already are locals 0 and 1.
        int32_t base;
    };

    int32_t pc = 0;
    int32_t at = 0; // where the current instruction starts
    int32_t size = 0;
    std::vector<int32_t> stack; // slots up to the highest used; those above `size` keep values
    std::vector<Frame> frames;
    // Arguments that CREATE_LOCAL_VAR has yet to claim.
    int32_t paramCount = 0;
    int32_t mask = 0;
    int64_t wake = 0;
    uint32_t sleepOrder = 0;
    int waitPart = -1, waitAxis = 0;
    // Written by each RETURN, those of inner functions included, so a thread that blocks may
    // already hold the value of a function it called.
    int32_t returnCode = -1;
    int instructions = 0;
    State state = Run;
    // signal() passes over a thread until this is set, so a callin's thread cannot be killed by
    // its own signal during its first run.
    bool registered = false;
    QString callin; // the callin the thread began with; empty for a started thread

    bool alive() const { return state != Done && state != Dead; }
    // An empty stack yields 0 and is no fault. The limit is the thread's, not the function's: a
    // function that pops too much eats into its caller's slots.
    int32_t pop() { return size > 0 ? stack[size_t(--size)] : 0; }
    bool push(int32_t value)
    {
        if (size >= STACK_SIZE)
            return false;
        if (size_t(size) >= stack.size())
            stack.resize(size_t(size) + 1);
        stack[size_t(size++)] = value;
        return true;
    }
    // Local n of the current function: a stack slot, read and written as the game does,
    // whatever the stack's size.
    bool local(int32_t n, int32_t*& slot)
    {
        // Taken in 64 bits so that a wild operand cannot overflow the sum.
        const int64_t index = int64_t(frames.back().base) + n;
        if (index < 0 || index >= STACK_SIZE)
            return false;
        if (size_t(index) >= stack.size())
            stack.resize(size_t(index) + 1);
        // The pointer holds until the stack next grows, since resize() may move the values.
        slot = &stack[size_t(index)];
        return true;
    }
};

// statics is sized from script and not from cob, which has been moved from by then; this relies on
// script being declared before statics. The loops build tables indexed by function and by script
// piece, so instructions need no lookup by name.
CobScript::CobScript(const QString& fileName, CobFile cob, const GameModel& model,
                     const UnitFacts& facts)
    : GameScript(fileName, model, facts), script(std::move(cob)),
      statics(size_t(script.staticCount), 0)
{
    for (const CobFile::Function& f : script.functions)
        fireCallin.push_back(isFireCallin(f.name));
    pieceToPart.reserve(size_t(script.pieces.size()));
    for (const QString& name : script.pieces) {
        const int part = model.partNamed(name);
        pieceToPart.push_back(part);
        if (part < 0)
            report(ORVA::Level::Info,
                   QStringLiteral("%1: the model has no piece named %2; the script's commands "
                                  "on it are ignored")
                       .arg(fileName, name));
    }
}

// Defaulted here because the unique_ptrs in threads need the full Thread type to destroy it, and
// the header only declares it.
CobScript::~CobScript() = default;

QStringList CobScript::callins() const
{
    QStringList names;
    for (const CobFile::Function& f : script.functions)
        if (f.length > 0 && isCallin(f.name) && !names.contains(f.name))
            names << f.name;
    return names;
}

int CobScript::callin(const QString& name) const
{
    const int f = script.functionNamed(name);
    return f >= 0 && script.functions[size_t(f)].length > 0 ? f : -1;
}

int CobScript::modelPart(int scriptPiece) const
{
    return scriptPiece >= 0 && size_t(scriptPiece) < pieceToPart.size()
        ? pieceToPart[size_t(scriptPiece)]
        : -1;
}

// Create runs up to its first pause before SetMaxReloadTime begins; if it did pause, it goes on
// later, in stepFrame().
void CobScript::start()
{
    call(QStringLiteral("Create"), {});
    call(QStringLiteral("SetMaxReloadTime"), {3000});
}

void CobScript::activate(bool on)
{
    call(on ? QStringLiteral("Activate") : QStringLiteral("Deactivate"), {});
}

GameScript::CallResult CobScript::call(const QString& name, const std::vector<double>& arguments)
{
    CallResult result;
    const int f = callin(name);
    noteCallin(name);
    // With eight calls under way a ninth returns the untouched result, just as for a missing
    // callin. This ends a chain of callins that set each other off.
    if (f < 0 || callDepth >= MAX_NESTED_CALLINS)
        return result;
    result.found = true;
    ++callDepth;
    threads.push_back(std::make_unique<Thread>());
    // The reference stays good while nested calls and START grow the vector: the Thread itself
    // lies on the heap and only its pointer moves.
    Thread& t = *threads.back();
    t.callin = name;
    callinStarted(name);
    // Argument i lands in slot i, which is local i of the function because the first frame's base
    // is 0.
    for (const double a : arguments)
        if (!t.push(toWord(a)))
            break;
    t.paramCount = t.size;
    t.frames.push_back({f, -1, 0});
    t.pc = script.functions[size_t(f)].start;
    run(t);
    result.finished = t.state == Thread::Done;
    result.value = t.returnCode;
    // What the callin left in its parameters, as the game reads it back from one that ended.
    for (size_t i = 0; result.finished && i < arguments.size() && i < t.stack.size(); ++i)
        result.outputs.push_back(t.stack[i]);
    t.registered = true;
    registerStarted();
    // Only the outermost call outside a frame may free threads, as outer run() calls and
    // stepFrame() still hold references to them.
    if (--callDepth == 0 && !inFrame)
        dropDead();
    return result;
}

// Each run gets a fresh instruction budget, so the limit counts from one pause to the next. A
// thread that waits for an animation joins no list here; release() finds it among threads by its
// state.
void CobScript::run(Thread& thread)
{
    thread.state = Thread::Run;
    thread.instructions = 0;
    execute(thread);
    if (thread.state == Thread::Sleep) {
        sleepers.push_back(&thread);
        std::push_heap(sleepers.begin(), sleepers.end(), laterWake);
    }
}

// The std heap functions keep the largest element in front, so the later sleeper has to count as
// the smaller. Equal wake times go by sleepOrder: first asleep, first awake.
bool CobScript::laterWake(const Thread* a, const Thread* b)
{
    return a->wake != b->wake ? a->wake > b->wake : a->sleepOrder > b->sleepOrder;
}

// The position is relative to the function and comes from at, not pc, which may already have
// passed the operands. Nothing is unwound: execute() leaves its loop once the current instruction
// returns.
void CobScript::fault(Thread& thread, const QString& what)
{
    const CobFile::Function& f = script.functions[size_t(thread.frames.back().function)];
    report(ORVA::Level::Error,
           QStringLiteral("%1: %2 at word %3: %4; the thread stops")
               .arg(file, f.name)
               .arg(thread.at - f.start)
               .arg(what));
    thread.state = Thread::Dead;
}

void CobScript::execute(Thread& thread)
{
    const int32_t codeSize = int32_t(script.code.size());
    while (thread.state == Thread::Run) {
        if (++thread.instructions > INSTRUCTION_LIMIT) {
            fault(thread, QStringLiteral("%1 instructions without a pause").arg(INSTRUCTION_LIMIT));
            return;
        }
        thread.at = thread.pc;
        if (thread.pc < 0 || thread.pc >= codeSize) {
            fault(thread, QStringLiteral("ran out of the code"));
            return;
        }
        // pc moves on before the instruction runs: fetch() then reads the operands from it, and a
        // call saves it as the return address.
        instruction(thread, script.code[size_t(thread.pc++)]);
    }
}

bool CobScript::callFunction(Thread& thread, int32_t function, int32_t count, bool startThread)
{
    if (function < 0 || size_t(function) >= script.functions.size()) {
        fault(thread, QStringLiteral("there is no function %1").arg(function));
        return false;
    }
    if (count < 0 || count > thread.size) {
        fault(thread,
              QStringLiteral("%1 arguments asked, %2 on the stack").arg(count).arg(thread.size));
        return false;
    }
    const CobFile::Function& f = script.functions[size_t(function)];
    if (f.length == 0)
        return true;
    if (f.name.startsWith(QLatin1String("lua_"))) {
        // No game code answers: the arguments go, and the call reports a failure.
        for (int32_t i = 0; i < count && i < 10; ++i)
            luaArguments[i] = thread.stack[size_t(thread.size - count + i)];
        thread.size -= count;
        luaArguments[0] = 0;
        return true;
    }
    if (!startThread) {
        if (thread.frames.size() >= MAX_CALL_DEPTH) {
            fault(thread, QStringLiteral("calls nested more than %1 deep").arg(MAX_CALL_DEPTH));
            return false;
        }
        // The arguments are not copied: they stay where they are and become the first locals of
        // the function. pc already points past the operands of the call.
        thread.frames.push_back({function, thread.pc, thread.size - count});
        thread.paramCount = count;
        thread.pc = f.start;
        return true;
    }
    // Ended threads count here until dropDead() frees them, so many short threads within one frame
    // can reach the limit.
    if (threads.size() >= size_t(THREAD_LIMIT)) {
        fault(thread, QStringLiteral("more than %1 threads").arg(THREAD_LIMIT));
        return false;
    }
    threads.push_back(std::make_unique<Thread>());
    Thread& t = *threads.back();
    t.stack.reserve(size_t(count) + 8);
    // With 1, 2, 3 pushed in that order, the new thread finds 3 in local 0 and 1 in local 2.
    for (int32_t i = 0; i < count; ++i)
        t.push(thread.pop()); // so the new thread sees the arguments in reverse order
    t.mask = thread.mask;
    t.frames.push_back({function, -1, 0});
    t.pc = f.start;
    // The new thread does not run yet. It waits in pending for stepFrame(), and in started for
    // registerStarted() to open it to signals.
    pending.push_back(&t);
    started.push_back(&t);
    return true;
}

bool CobScript::fetch(Thread& t, int count, int32_t* operands)
{
    for (int i = 0; i < count; ++i) {
        if (size_t(t.pc) >= script.code.size()) {
            fault(t, QStringLiteral("ran out of the code"));
            return false;
        }
        operands[i] = script.code[size_t(t.pc++)];
    }
    return true;
}

// part may be −1 although the result is true: a piece the script lists but the model lacks is no
// fault, and the caller still has to pop the instruction's values.
bool CobScript::pieceOperands(Thread& t, bool withAxis, int32_t* operands, int& part)
{
    if (!fetch(t, withAxis ? 2 : 1, operands))
        return false;
    if (operands[0] < 0 || size_t(operands[0]) >= pieceToPart.size()) {
        fault(t, QStringLiteral("there is no piece %1").arg(operands[0]));
        return false;
    }
    if (withAxis && (operands[1] < 0 || operands[1] > 2)) {
        fault(t, QStringLiteral("there is no axis %1").arg(operands[1]));
        return false;
    }
    part = pieceToPart[size_t(operands[0])];
    return true;
}

void CobScript::push(Thread& t, int32_t value)
{
    if (!t.push(value))
        fault(t, QStringLiteral("the stack is full"));
}

// The handlers are tried in turn. Each returns true once it knows the opcode, even after a fault,
// so that a fault is not reported a second time as an unknown instruction.
void CobScript::instruction(Thread& t, int32_t word)
{
    if (!animationInstruction(t, word) && !valueInstruction(t, word) && !flowInstruction(t, word))
        fault(
            t,
            QStringLiteral("unknown instruction %1").arg(uint32_t(word), 8, 16, QLatin1Char('0')));
}

bool CobScript::animationInstruction(Thread& t, int32_t opcode)
{
    // The game's x axis points to the unit's right, and its turns about z go the other way.
    const auto moveSign = [](int axis) { return axis == 0 ? -1.0f : 1.0f; };
    const auto turnSign = [](int axis) { return axis == 2 ? -1.0f : 1.0f; };
    int32_t operand[2] = {0, 0};
    int part = -1;
    switch (opcode) {
    case MOVE:
    case TURN:
    case MOVE_NOW:
    case TURN_NOW: {
        if (!pieceOperands(t, true, operand, part))
            return true;
        const int axis = operand[1];
        // The speed lies below the destination. Both are popped before the check for a missing
        // part, or they would be left on the stack for later instructions.
        const int32_t destination = t.pop();
        const int32_t speed = opcode == MOVE || opcode == TURN ? t.pop() : 0;
        if (part < 0)
            return true;
        // A destination of 163840 along axis 0 gives −2.5 elmos, and 16384 about axis 2 gives
        // −π/2. The speeds get no such sign, as the animation takes their size and finds the
        // direction itself.
        const float length = moveSign(axis) * float(destination) * ELMOS_PER_COB;
        const float angle = turnSign(axis) * float(destination) * RADIANS_PER_COB;
        if (opcode == MOVE)
            pose.move(part, axis, length, float(speed) * ELMOS_PER_COB);
        else if (opcode == TURN)
            pose.turn(part, axis, angle, float(speed) * RADIANS_PER_COB);
        else if (opcode == MOVE_NOW)
            pose.moveNow(part, axis, length);
        else
            pose.turnNow(part, axis, angle);
        return true;
    }
    case SPIN: {
        if (!pieceOperands(t, true, operand, part))
            return true;
        const int32_t speed = t.pop(), acceleration = t.pop();
        if (part >= 0) {
            pose.spin(part, operand[1], turnSign(operand[1]) * float(speed) * RADIANS_PER_COB,
                      float(acceleration) * RADIANS_PER_COB);
            // spin() ends a Turn on the same axis and lists it as finished, so the threads that
            // wait for it are let go here. TURN needs no such call, because the Spin it removes is
            // not listed.
            releaseFinished();
        }
        return true;
    }
    case STOP_SPIN: {
        if (!pieceOperands(t, true, operand, part))
            return true;
        const int32_t deceleration = t.pop();
        if (part >= 0)
            pose.stopSpin(part, operand[1], float(deceleration) * RADIANS_PER_COB);
        return true;
    }
    case SHOW:
    case HIDE:
        if (!pieceOperands(t, false, operand, part) || part < 0)
            return true;
        // The test is on the function now executing, not on the callin that led to it: SHOW in a
        // helper called from FirePrimary makes the piece visible as usual.
        if (opcode == SHOW && fireCallin[size_t(t.frames.back().function)])
            emitEffect(GameEffect::Flare, part, 0);
        else
            pose.setVisible(part, opcode == SHOW);
        return true;
    case CACHE:
    case DONT_CACHE:
    case SHADE:
    case DONT_SHADE:
        pieceOperands(t, false, operand, part);
        return true;
    case EMIT_SFX:
    case EXPLODE:
        // A piece the model lacks does not suppress the effect; it is emitted with part −1.
        if (pieceOperands(t, false, operand, part))
            emitEffect(opcode == EMIT_SFX ? GameEffect::Sfx : GameEffect::Explode, part, t.pop());
        return true;
    case WAIT_TURN:
    case WAIT_MOVE: {
        if (!pieceOperands(t, true, operand, part))
            return true;
        const bool turn = opcode == WAIT_TURN;
        // Without a running animation nothing would wake the thread, so it goes straight on. A
        // MOVE or TURN given just before counts as running until the next pose.step(), even when
        // the piece is already at its goal.
        if (part >= 0
            && pose.has(part, operand[1],
                        turn ? GameAnimation::Kind::Turn : GameAnimation::Kind::Move)) {
            t.state = turn ? Thread::WaitTurn : Thread::WaitMove;
            t.waitPart = part;
            t.waitAxis = operand[1];
        }
        return true;
    }
    default:
        return false;
    }
}

bool CobScript::valueInstruction(Thread& t, int32_t opcode)
{
    int32_t operand[2] = {0, 0};
    const auto binary = [&](auto op) {
        // The right operand is on top: 7 pushed before 2 makes SUB give 5.
        const int32_t b = t.pop(), a = t.pop();
        push(t, op(a, b));
    };
    switch (opcode) {
    case PUSH_CONSTANT:
        if (fetch(t, 1, operand))
            push(t, operand[0]);
        return true;
    case PUSH_LOCAL_VAR:
    case POP_LOCAL_VAR: {
        int32_t* slot = nullptr;
        if (!fetch(t, 1, operand))
            return true;
        if (!t.local(operand[0], slot))
            fault(t, QStringLiteral("there is no local variable %1").arg(operand[0]));
        else if (opcode == PUSH_LOCAL_VAR)
            push(t, *slot);
        else
            *slot = t.pop();
        return true;
    }
    case PUSH_STATIC:
    case POP_STATIC: {
        if (!fetch(t, 1, operand))
            return true;
        // An index out of range is no fault, unlike that of a local. POP_STATIC takes its value
        // off the stack in either case.
        const bool inRange = operand[0] >= 0 && size_t(operand[0]) < statics.size();
        if (opcode == POP_STATIC) {
            const int32_t value = t.pop();
            if (inRange)
                statics[size_t(operand[0])] = value;
        } else if (inRange) {
            push(t, statics[size_t(operand[0])]);
        }
        return true;
    }
    case CREATE_LOCAL_VAR:
        // Arguments already fill the slots of the first locals, so nothing is pushed for them. In
        // a function called with 2 arguments, the first two of three CREATE_LOCAL_VAR count down
        // and the third pushes a 0.
        if (t.paramCount == 0)
            push(t, 0);
        else
            --t.paramCount;
        return true;
    case POP_STACK:
        t.pop();
        return true;
    case ADD:
        binary([](int32_t a, int32_t b) { return int32_t(u(a) + u(b)); });
        return true;
    case SUB:
        binary([](int32_t a, int32_t b) { return int32_t(u(a) - u(b)); });
        return true;
    case MUL:
        binary([](int32_t a, int32_t b) { return int32_t(u(a) * u(b)); });
        return true;
    case DIV:
    case MOD:
        binary([&](int32_t a, int32_t b) { return divide(t, a, b, opcode == MOD); });
        return true;
    case BITWISE_AND:
        binary([](int32_t a, int32_t b) { return a & b; });
        return true;
    case BITWISE_OR:
        binary([](int32_t a, int32_t b) { return a | b; });
        return true;
    case BITWISE_XOR:
        binary([](int32_t a, int32_t b) { return a ^ b; });
        return true;
    case BITWISE_NOT:
        push(t, ~t.pop());
        return true;
    case LOGICAL_NOT:
        push(t, t.pop() == 0);
        return true;
    case RAND: {
        const int32_t high = t.pop(), low = t.pop();
        push(t, random(low, high));
        return true;
    }
    case GET_UNIT_VALUE:
    case GET: {
        int32_t p[4] = {0, 0, 0, 0};
        // The parameters were pushed after the kind with the last on top, so p is filled from its
        // end. GET_UNIT_VALUE has the kind alone and passes zeros.
        if (opcode == GET)
            for (int i = 3; i >= 0; --i)
                p[i] = t.pop();
        const int32_t kind = t.pop();
        push(t, unitValue(kind, p));
        return true;
    }
    case SET: {
        const int32_t value = t.pop(), kind = t.pop();
        setUnitValue(kind, value);
        return true;
    }
    default:
        return comparison(t, opcode);
    }
}

bool CobScript::comparison(Thread& t, int32_t opcode)
{
    const auto binary = [&](bool (*op)(int32_t, int32_t)) {
        const int32_t b = t.pop(), a = t.pop();
        push(t, op(a, b) ? 1 : 0);
        return true;
    };
    switch (opcode) {
    case SET_LESS:
        return binary([](int32_t a, int32_t b) { return a < b; });
    case SET_LESS_OR_EQUAL:
        return binary([](int32_t a, int32_t b) { return a <= b; });
    case SET_GREATER:
        return binary([](int32_t a, int32_t b) { return a > b; });
    case SET_GREATER_OR_EQUAL:
        return binary([](int32_t a, int32_t b) { return a >= b; });
    case SET_EQUAL:
        return binary([](int32_t a, int32_t b) { return a == b; });
    case SET_NOT_EQUAL:
        return binary([](int32_t a, int32_t b) { return a != b; });
    case LOGICAL_AND:
        return binary([](int32_t a, int32_t b) { return a != 0 && b != 0; });
    case LOGICAL_OR:
        return binary([](int32_t a, int32_t b) { return a != 0 || b != 0; });
    case LOGICAL_XOR:
        return binary([](int32_t a, int32_t b) { return (a != 0) != (b != 0); });
    default:
        return false;
    }
}

// A zero divisor is reported but does not stop the thread, which goes on with the substitute
// value.
int32_t CobScript::divide(Thread& t, int32_t a, int32_t b, bool remainder)
{
    if (b == 0) {
        const CobFile::Function& f = script.functions[size_t(t.frames.back().function)];
        report(ORVA::Level::Error,
               QStringLiteral("%1: %2 at word %3: division by zero gives %4")
                   .arg(file, f.name)
                   .arg(t.at - f.start)
                   .arg(remainder ? 0 : 1000));
        return remainder ? 0 : 1000;
    }
    // The remainder needs this case as well, since INT32_MIN % -1 is undefined in C++ too.
    // Negation through unsigned gives INT32_MIN for INT32_MIN.
    if (b == -1) // INT32_MIN / -1 does not fit
        return remainder ? 0 : int32_t(0u - u(a));
    return remainder ? a % b : a / b;
}

bool CobScript::flowInstruction(Thread& t, int32_t opcode)
{
    int32_t operand[2] = {0, 0};
    switch (opcode) {
    case START:
    case CALL:
    case REAL_CALL:
    case LUA_CALL:
        if (fetch(t, 2, operand))
            callFunction(t, operand[0], operand[1], opcode == START);
        return true;
    case JUMP:
    case JUMP_NOT_EQUAL: {
        if (!fetch(t, 1, operand))
            return true;
        // Despite the opcode's name the jump is taken on zero; another value falls through to the
        // next instruction.
        if (opcode == JUMP_NOT_EQUAL && t.pop() != 0)
            return true;
        // Targets are positions in the whole code, not offsets: a function with start 100 and
        // length 50 accepts 100 to 149.
        const CobFile::Function& f = script.functions[size_t(t.frames.back().function)];
        if (operand[0] < f.start || operand[0] >= f.start + f.length)
            fault(t, QStringLiteral("a jump to word %1 leaves the function").arg(operand[0]));
        else
            t.pc = operand[0];
        return true;
    }
    case RETURN:
        t.returnCode = t.pop();
        // The first frame is not popped, so frames always has a back() for fault() to name. The
        // state is Done before callinReturned(), so a signal raised during that call passes this
        // thread by.
        if (t.frames.size() == 1) {
            t.state = Thread::Done;
            if (!t.callin.isEmpty())
                callinReturned(t.callin, t.returnCode);
        } else {
            const Thread::Frame frame = t.frames.back();
            t.frames.pop_back();
            t.pc = frame.returnAddress;
            // This drops the arguments and locals of the function together. The minimum matters
            // when it popped below its base: size must not rise again over slots already used up.
            t.size = std::min(t.size, frame.base);
        }
        return true;
    // A sleeper wakes once its wake time is below the clock, not equal to it. SLEEP with 100 at
    // clock 330 sets 430; the steps bring 363, 396, 429 and 462, and it wakes at 462.
    case SLEEP:
        // A sleep of less than nothing is none: it must not wake in the step it began.
        t.wake = clock + std::max(0, t.pop());
        t.sleepOrder = ++sleepSerial;
        t.state = Thread::Sleep;
        return true;
    case SIGNAL:
        signal(t.pop());
        return true;
    case SET_SIGNAL_MASK:
        t.mask = t.pop();
        return true;
    case PLAY_SOUND:
        if (!fetch(t, 1, operand))
            return true;
        t.pop();
        if (operand[0] < 0 || operand[0] >= script.sounds.size())
            fault(t, QStringLiteral("there is no sound %1").arg(operand[0]));
        else
            emitEffect(GameEffect::Sound, -1, operand[0]);
        return true;
    case ATTACH:
        t.pop();
        t.pop();
        t.pop();
        return true;
    case DROP:
        t.pop();
        return true;
    default:
        return false;
    }
}

// A mask of 6 is hit by signal 2 or 4 but not by 1. Sleeping and waiting threads die too, and so
// does a registered sender whose own mask matches. The dead remain in the lists, which is why
// stepFrame() checks the state before it runs a thread.
void CobScript::signal(int32_t bits)
{
    for (const std::unique_ptr<Thread>& t : threads)
        if (t->registered && t->alive() && (t->mask & bits) != 0)
            t->state = Thread::Dead;
}

// The threads are queued, not run, because SPIN gets here in the middle of another thread's
// instruction.
void CobScript::release(const GameAnimation::Finished& finished)
{
    const Thread::State waiting =
        finished.kind == GameAnimation::Kind::Turn ? Thread::WaitTurn : Thread::WaitMove;
    for (const std::unique_ptr<Thread>& t : threads) {
        if (t->state == waiting && t->waitPart == finished.piece && t->waitAxis == finished.axis) {
            t->state = Thread::Run;
            pending.push_back(t.get());
        }
    }
}

void CobScript::releaseFinished()
{
    std::vector<GameAnimation::Finished> finished;
    // The swap empties pose.finished, so each ending is passed on once.
    finished.swap(pose.finished);
    for (const GameAnimation::Finished& f : finished)
        release(f);
}

// Until this runs, signal() spares the threads just started, even those that inherited a mask it
// would match.
void CobScript::registerStarted()
{
    for (Thread* t : started)
        t->registered = true;
    started.clear();
}

void CobScript::dropDead()
{
    // The plain pointers go first, while the threads they lead to still exist; the owning list
    // comes last. Erasing from the middle breaks the heap order, hence make_heap().
    const auto dead = [](const Thread* t) { return !t->alive(); };
    running.erase(std::remove_if(running.begin(), running.end(), dead), running.end());
    pending.erase(std::remove_if(pending.begin(), pending.end(), dead), pending.end());
    const size_t sleeping = sleepers.size();
    sleepers.erase(std::remove_if(sleepers.begin(), sleepers.end(), dead), sleepers.end());
    if (sleepers.size() != sleeping)
        std::make_heap(sleepers.begin(), sleepers.end(), laterWake);
    threads.erase(std::remove_if(threads.begin(), threads.end(),
                                 [](const std::unique_ptr<Thread>& t) { return !t->alive(); }),
                  threads.end());
}

void CobScript::stepFrame()
{
    inFrame = true;
    clock += TIME_STEP;
    // Threads made runnable while these run wait for the next frame.
    std::vector<Thread*> now;
    now.swap(running);
    for (Thread* t : now)
        if (t->state == Thread::Run)
            run(*t);
    // What became runnable since the last swap, through a call, a sleeper or a finished animation,
    // enters running only after this frame's batch. A thread released by pose.step() in frame 10
    // is moved here in frame 11 and runs in frame 12.
    running.swap(pending);
    pending.clear();
    registerStarted();
    // A thread that sleeps again inside this loop gets a wake time no earlier than clock, so it is
    // not taken twice and the loop ends.
    while (!sleepers.empty() && sleepers.front()->wake < clock) {
        std::pop_heap(sleepers.begin(), sleepers.end(), laterWake);
        Thread* t = sleepers.back();
        sleepers.pop_back();
        if (t->state == Thread::Sleep)
            run(*t);
    }
    registerStarted();
    // The animations move after the threads, so a MOVE given in this frame takes its first step in
    // it.
    pose.step();
    releaseFinished();
    inFrame = false;
    dropDead();
}
