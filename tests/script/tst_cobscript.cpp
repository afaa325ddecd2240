/*
 * Builds COB scripts as lists of instruction words, turns them into file bytes, reads these back
 * with readCob and runs the result in a CobScript on a three-part model. The reader cases damage
 * one header word, shorten the file or compare the fields read. The others go through load(), then
 * start(), which runs Create up to its first pause, then step() to advance frames and call() to
 * run a function by name. Their outcome is judged by the animation's poses, the effects and the
 * collected messages. Instruction operands name functions and pieces by position, so the order of
 * the lists given to load() matters.
 */
#include "support/cobbuilder.h"

#include "support/scripttest.h"

#include "script/cobfile.h"
#include "script/cobscript.h"

#include "mesh/matrix4.h"
#include "mesh/mesh.h"

#include <QTest>

#include <cmath>

using namespace Cob;

namespace {

constexpr int32_t X = 0, Y = 1, Z = 2;
// Piece numbers as the instructions' operands use them. They are positions in both the name list
// in load() and the parts of testModel(), so all three must keep the same order.
constexpr int BASE = 0, TURRET = 1, BARREL = 2;

// base, with turret and barrel as its children.
GameModel testModel()
{
    GameModel model;
    // The argument is built before the part is added, so the list is still empty for "base", which
    // gets parent -1. The next two see a filled list and get parent 0, the base.
    for (const char* name : {"base", "turret", "barrel"})
        model.parts.push_back({QString::fromLatin1(name), model.parts.empty() ? -1 : 0, Vec3()});
    return model;
}

float radians(int32_t cobAngle)
{
    // A half turn is 32768 units: 16384 units give pi / 2, and a single unit about 0.0001 radians.
    return float(cobAngle) * float(M_PI / 32768.0);
}

// The read file's bytes as a string of words, for editing a header word.
void setWord(QByteArray& bytes, int index, int32_t value)
{
    // Words are stored lowest byte first: 5000, or 0x1388, becomes 88 13 00 00. The cast to
    // unsigned makes the shifts well defined for negative values, so -1 gives four FF bytes.
    for (int i = 0; i < 4; ++i)
        bytes[index * 4 + i] = char((uint32_t(value) >> (8 * i)) & 0xFF);
}

// A thread started by Create turns the barrel by one COB unit a frame, for ever.
const Function ticker{"Ticker",
                      {PUSH_STATIC, 0, PUSH_CONSTANT, 1, ADD, POP_STATIC, 0, PUSH_STATIC, 0,
                       TURN_NOW, BARREL, Y, PUSH_CONSTANT, 0, SLEEP, JUMP, 0}};
// The operands of START are a function number and an argument count, here function 0 without
// arguments. The ticker must therefore be the first function of the script, unless the case
// changes code[1]. Being first also makes the ticker's JUMP to word 0 land on its own start.
const Function startsTicker{"Create", {START, 0, 0, PUSH_CONSTANT, 0, RETURN}};

} // namespace

// QTest runs all cases on one object, so `messages` is shared between them, and load() has to
// empty it for each new script.
class TestCobScript : public QObject
{
    Q_OBJECT

    QStringList messages;

    // Takes the functions through the whole path, from words to file bytes to CobFile to a script
    // ready for start(). A file that can't be read ends the program with qFatal, because QVERIFY
    // returns without a value and so can't be used in a function that returns one.
    std::unique_ptr<CobScript> load(const std::vector<Function>& functions, int32_t statics = 1,
                                    const QStringList& sounds = {})
    {
        // The mixed case is deliberate test input: the reader lowers piece names, which is how
        // "BASE" and "Turret" come to equal the names in testModel().
        const QByteArray bytes =
            Cob::file(functions, {"BASE", "Turret", "barrel"}, statics, sounds);
        CobFile cob;
        QString error;
        if (!readCob(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
                     "test.cob", cob, error))
            qFatal("%s", qPrintable(error));
        // The 2.0f is the unit's top speed, which unitValuesAnswerAsTheViewerDoes() expects back
        // as 2 * 65536.
        auto script = std::make_unique<CobScript>("test.cob", cob, testModel(), UnitFacts{2.0f});
        messages.clear();
        // The sink holds a pointer to this test object, which outlives the script since each case
        // keeps its script in a local variable. Messages sent while the script is constructed come
        // before the sink is set and are not collected.
        script->setMessageSink([this](const QString& m) { messages << m; });
        return script;
    }

    static float rot(const CobScript& s, int part, int axis)
    {
        return s.animation().pose(part).rot[axis];
    }

private slots:
    void readerRefusesBrokenFiles_data()
    {
        // Each row replaces one 32-bit word of an otherwise valid header, counted from 0. Words 1,
        // 2 and 4 are counts, words 3 and 9 give the code's extent and byte offset, and words 6 to
        // 8 are byte offsets of tables.
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("version 5") << 0 << 5 << "not a compiled unit script of a known version";
        QTest::newRow("no functions") << 1 << 0 << "counts are out of range";
        QTest::newRow("too many pieces") << 2 << 5000 << "counts are out of range";
        QTest::newRow("negative statics") << 4 << -1 << "counts are out of range";
        QTest::newRow("code past the end") << 3 << 100000 << "code lies outside the file";
        // Without sounds the header takes 44 bytes, so an offset of 40 is on a word boundary but
        // still inside it. The 46 of the next row is past the header but not a multiple of four,
        // so the two rows exercise different checks.
        QTest::newRow("code in the header") << 9 << 40 << "code lies outside the file";
        QTest::newRow("code not on a word") << 9 << 46 << "code lies outside the file";
        QTest::newRow("code index outside") << 6 << 100000 << "a table";
        QTest::newRow("name index outside") << 7 << 100000 << "a table";
        // -4 is a multiple of four, so a check of the alignment alone would let it through; the
        // sign has to be noticed too.
        QTest::newRow("piece index negative") << 8 << -4 << "a table";
    }

    void readerRefusesBrokenFiles()
    {
        QFETCH(int, word);
        QFETCH(int, value);
        QFETCH(QString, message);
        QByteArray bytes = Cob::file({startsTicker, ticker}, {"base"}, 1);
        setWord(bytes, word, value);
        CobFile cob;
        QString error;
        QVERIFY(!readCob(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
                         "bad.cob", cob, error));
        // The message has to begin with the name passed to readCob, so that a user can tell which
        // file was refused.
        QVERIFY2(error.startsWith("bad.cob") && error.contains(message), qPrintable(error));
    }

    // Every shorter copy of a valid file is refused (the strings come last, so the last name
    // loses its end) without reading past the bytes.
    void readerRefusesEveryTruncation()
    {
        const QByteArray bytes = Cob::file({startsTicker, ticker}, {"base", "turret"}, 1, {"boom"});
        for (int size = 0; size < bytes.size(); ++size) {
            const QByteArray cut = bytes.left(size);
            // QByteArray keeps a zero byte after its data, which could stand in for the missing
            // end of a string. A vector of exactly `size` bytes has no such spare byte, so a
            // memory checker can notice a read past the end. At size 0 the pointer passed may be
            // null.
            std::vector<uint8_t> exact(cut.begin(), cut.end());
            CobFile cob;
            QString error;
            QVERIFY(!readCob(exact.data(), exact.size(), "cut.cob", cob, error));
            QVERIFY(!error.isEmpty());
        }
    }

    void readerRefusesAFunctionStartingPastTheCode()
    {
        QByteArray bytes = Cob::file({startsTicker}, {"base"});
        // The table of function starts follows the code: 11 header words and the 6 words of Create
        // put its first entry at word 17. The next line writes 7 there, one more than the code's
        // length.
        const int codeIndexWord = 44 / 4 + int(startsTicker.code.size());
        setWord(bytes, codeIndexWord, int32_t(startsTicker.code.size()) + 1);
        CobFile cob;
        QString error;
        QVERIFY(!readCob(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
                         "bad.cob", cob, error));
        QVERIFY2(error.contains("starts outside its code"), qPrintable(error));
    }

    void readerReadsFunctionsPiecesAndSounds()
    {
        const QByteArray bytes = Cob::file({startsTicker, {"Empty", {}}, ticker},
                                           {"BASE", "Turret"}, 3, {"boom", "whirr"});
        CobFile cob;
        QString error;
        QVERIFY(readCob(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
                        "ok.cob", cob, error));
        QCOMPARE(cob.version, 6);
        QCOMPARE(cob.functions.size(), size_t(3));
        QCOMPARE(cob.functions[1].name, QString("Empty"));
        // A function without code is legal: "Empty" has length 0, and the ticker after it starts
        // at word 6, directly behind the 6 words of Create.
        QCOMPARE(cob.functions[1].length, 0);
        QCOMPARE(cob.functions[2].start, int32_t(startsTicker.code.size()));
        QCOMPARE(cob.functions[2].length, int32_t(ticker.code.size()));
        QCOMPARE(cob.pieces, QStringList({"base", "turret"}));
        QCOMPARE(cob.sounds, QStringList({"boom", "whirr"}));
        QCOMPARE(cob.staticCount, 3);
        // The code runs on to the file's end, and four zero words follow.
        QCOMPARE(cob.code.size(), size_t((bytes.size() - 52) / 4 + 4));
        QCOMPARE(cob.code[0], int32_t(START));
        QCOMPARE(cob.code.back(), 0);
        // Function names keep their case and are matched exactly: the file has "Create", so
        // "create" finds nothing, whereas piece names were lowered above.
        QCOMPARE(cob.functionNamed("create"), -1);
    }

    // `turn … now` then `sleep 1000`: the turn lands exactly, and the thread wakes ⌊1000/33⌋+1
    // frames later.
    void turnNowLandsExactlyAndSleepsCountFrames()
    {
        auto s =
            load({{"Create",
                   {PUSH_CONSTANT, angle(30), TURN_NOW, TURRET, Y, PUSH_CONSTANT, 1000, SLEEP,
                    PUSH_CONSTANT, angle(60), TURN_NOW, TURRET, Y, PUSH_CONSTANT, 0, RETURN}}});
        s->start();
        QCOMPARE(rot(*s, TURRET, Y), radians(angle(30)));
        // 1000 / 33 rounds down to 30, plus 1 makes 31 frames. After 30 the thread must still be
        // asleep, and the single step that follows wakes it.
        s->step(30);
        QCOMPARE(rot(*s, TURRET, Y), radians(angle(30)));
        s->step(1);
        QCOMPARE(rot(*s, TURRET, Y), radians(angle(60)));
        QVERIFY(messages.isEmpty());
    }

    // A negative sleep lasts to the next frame, as a sleep of 0 does: a loop of them runs
    // once a frame.
    void negativeSleepsWaitForTheNextFrame()
    {
        Function looping = ticker;
        looping.code[13] = -100;
        // Guards the index used above: word 12 must be the push whose operand, word 13, is the
        // sleep time. If the ticker's code were rearranged, this fails rather than some other word
        // being changed unnoticed.
        QCOMPARE(ticker.code[12], PUSH_CONSTANT);
        auto s = load({looping, startsTicker});
        s->start();
        // Four frames give three ticks, because a thread started by Create first runs in the
        // second frame.
        s->step(4);
        QCOMPARE(rot(*s, BARREL, Y), radians(3));
    }

    // start-script F(7, 9): F sees 9 as its first parameter, and runs on the second frame
    // after a callin started it.
    void startReversesTheArgumentsAndRunsLater()
    {
        // START, 1, 2 starts function 1, Aim, with two arguments. The 9 was pushed last and so is
        // on top of the stack, and becomes local 0, which turns the turret; the 7 becomes local 1,
        // which turns the barrel.
        auto s = load({{"Create",
                        {PUSH_CONSTANT, angle(7), PUSH_CONSTANT, angle(9), START, 1, 2,
                         PUSH_CONSTANT, 0, RETURN}},
                       {"Aim",
                        {CREATE_LOCAL_VAR, CREATE_LOCAL_VAR, PUSH_LOCAL_VAR, 0, TURN_NOW, TURRET, Y,
                         PUSH_LOCAL_VAR, 1, TURN_NOW, BARREL, Y, PUSH_CONSTANT, 0, RETURN}}});
        s->start();
        s->step(1);
        QCOMPARE(rot(*s, TURRET, Y), 0.0f);
        s->step(1);
        QCOMPARE(rot(*s, TURRET, Y), radians(angle(9)));
        QCOMPARE(rot(*s, BARREL, Y), radians(angle(7)));
    }

    // A signal kills every registered thread with a matching mask, the signalling one too; a
    // callin in its first run is not registered yet and goes on.
    void signalKillsMatchingThreads()
    {
        // If the thread survived its own signal, it would go on to turn the base by 45 degrees,
        // which the check of BASE at the end would show.
        const Function selfKiller{"SelfKiller",
                                  {PUSH_CONSTANT, 2, SET_SIGNAL_MASK, PUSH_CONSTANT, 0, SLEEP,
                                   PUSH_CONSTANT, 2, SIGNAL, PUSH_CONSTANT, angle(45), TURN_NOW,
                                   BASE, Y, PUSH_CONSTANT, 0, RETURN}};
        // The jump goes back to word 3, past the three words that set the signal mask, so the mask
        // is set once and the loop only counts and turns.
        const Function maskedTicker{"Ticker", {PUSH_CONSTANT,
                                               2,
                                               SET_SIGNAL_MASK,
                                               PUSH_STATIC,
                                               0,
                                               PUSH_CONSTANT,
                                               1,
                                               ADD,
                                               POP_STATIC,
                                               0,
                                               PUSH_STATIC,
                                               0,
                                               TURN_NOW,
                                               BARREL,
                                               Y,
                                               PUSH_CONSTANT,
                                               0,
                                               SLEEP,
                                               JUMP,
                                               3}};
        // Functions are numbered by their place here: 0 Ticker, 1 Create, 2 Stop, 3 SelfKiller.
        // The START, 3, 0 in Stop depends on this order.
        auto s = load({maskedTicker,
                       {"Create", {START, 0, 0, PUSH_CONSTANT, 0, RETURN}},
                       {"Stop",
                        {PUSH_CONSTANT, 2, SET_SIGNAL_MASK, PUSH_CONSTANT, 2, SIGNAL, PUSH_CONSTANT,
                         angle(10), TURN_NOW, TURRET, Y, START, 3, 0, PUSH_CONSTANT, 0, RETURN}},
                       selfKiller});
        s->start();
        s->step(5);
        const float ticked = rot(*s, BARREL, Y);
        QVERIFY(ticked > 0.0f);
        // Stop takes mask 2 and then signals 2. The ticker dies, but Stop is still in its first
        // run and goes on, so the turret's 10 degrees prove that it got past its own signal.
        s->call("Stop", {});
        QCOMPARE(rot(*s, TURRET, Y), radians(angle(10)));
        s->step(5);
        QCOMPARE(rot(*s, BARREL, Y), ticked);
        // SelfKiller (started by Stop with its mask) signals itself away before it turns.
        QCOMPARE(rot(*s, BASE, Y), 0.0f);
        QCOMPARE(s->threadCount(), 0);
    }

    // The waiter goes on in the second frame after the one in which the turn ended.
    void waitForTurnBlocksUntilTheTurnEnds()
    {
        auto s = load({{"Create",
                        {PUSH_CONSTANT, angle(90), PUSH_CONSTANT, angle(90), TURN, TURRET, Y,
                         WAIT_TURN, TURRET, Y, PUSH_CONSTANT, length(1), MOVE_NOW, BARREL, Y,
                         PUSH_CONSTANT, 0, RETURN}}});
        s->start();
        int frames = 0;
        // The limit of 100 frames keeps a turn that never ends from hanging the test; the range
        // check after the loop then fails.
        while (s->animation().has(TURRET, Y, GameAnimation::Kind::Turn) && frames < 100) {
            s->step(1);
            ++frames;
        }
        // 90 degrees at 90 degrees a second and 30 frames a second is 3 degrees a frame, so 30
        // frames. One frame either way is allowed for rounding.
        QVERIFY(frames >= 29 && frames <= 31);
        QCOMPARE(rot(*s, TURRET, Y), radians(angle(90)));
        s->step(1);
        QCOMPARE(s->animation().pose(BARREL).move[Y], 0.0f);
        s->step(1);
        QCOMPARE(s->animation().pose(BARREL).move[Y], 1.0f);
    }

    void faultsStopOneThreadWithOneMessage_data()
    {
        QTest::addColumn<std::vector<int32_t>>("code");
        QTest::addColumn<QString>("message");
        // Words are counted from 0 and operands count too: the push takes words 0 and 1, so the
        // unknown instruction is at word 2. Its value is reported in hexadecimal.
        QTest::newRow("unknown opcode") << std::vector<int32_t>{PUSH_CONSTANT, 1, 0x10099000}
                                        << "Bad at word 2: unknown instruction 10099000";
        QTest::newRow("jump out") << std::vector<int32_t>{JUMP, 9999}
                                  << "Bad at word 0: a jump to word 9999 leaves the function";
        QTest::newRow("piece") << std::vector<int32_t>{PUSH_CONSTANT, 0, TURN_NOW, 3, Y}
                               << "Bad at word 2: there is no piece 3";
        QTest::newRow("axis") << std::vector<int32_t>{PUSH_CONSTANT, 0, TURN_NOW, 1, 3}
                              << "Bad at word 2: there is no axis 3";
        QTest::newRow("function") << std::vector<int32_t>{CALL, 9, 0}
                                  << "Bad at word 0: there is no function 9";
        QTest::newRow("sound") << std::vector<int32_t>{PUSH_CONSTANT, 0, PLAY_SOUND, 1}
                               << "Bad at word 2: there is no sound 1";
        // Each round leaves one more value on the stack. The "endless" row below pops its value
        // again, so the stack stays level and only the instruction limit can stop it.
        QTest::newRow("stack full")
            << std::vector<int32_t>{PUSH_CONSTANT, 1, JUMP, 0} << "the stack is full";
        QTest::newRow("calls too deep")
            << std::vector<int32_t>{CALL, 0, 0} << "calls nested more than 64 deep";
        QTest::newRow("endless") << std::vector<int32_t>{PUSH_CONSTANT, 1, POP_STACK, JUMP, 0}
                                 << "100000 instructions without a pause";
    }

    // The thread stops, the message names the script, function and word, and the ticker goes on.
    void faultsStopOneThreadWithOneMessage()
    {
        QFETCH(std::vector<int32_t>, code);
        QFETCH(QString, message);
        // Bad comes first, so that its jumps count from its own start; the ticker's jump then
        // counts from Bad's start too.
        Function movedTicker = ticker;
        // With a Bad of 3 words and a Create of 6, the ticker starts at word 9, and its last word,
        // the jump's target, has to be 9 instead of 0.
        movedTicker.code.back() = int32_t(code.size() + startsTicker.code.size());
        Function create = startsTicker;
        // The ticker is now function 2, so the operand of Create's START has to follow.
        create.code[1] = 2;
        auto s = load({{"Bad", code}, create, movedTicker});
        s->start();
        s->step(2);
        // Turns the barrel's angle back into a count of ticks. Rounding is needed because the
        // angle is a float and the division may not come out whole.
        const int32_t ticks = int32_t(std::lround(rot(*s, BARREL, Y) / radians(1)));
        QVERIFY(ticks > 0);
        const GameScript::CallResult result = s->call("Bad", {});
        // A thread stopped by a fault still counts as found, but not as finished, since it never
        // reached its RETURN.
        QVERIFY(result.found && !result.finished);
        s->step(3);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith("[error] test.cob: Bad at word ")
                     && messages[0].contains(message) && messages[0].endsWith("; the thread stops"),
                 qPrintable(messages[0]));
        QCOMPARE(rot(*s, BARREL, Y), radians(ticks + 3));
    }

    void divisionByZeroGivesAThousandAndGoesOn()
    {
        // The 3 is added to the result of the MOD so that its value shows: a remainder of 0 gives
        // 3 units, while a barrel left untouched would stay at 0.
        auto s = load({{"Create",
                        {PUSH_CONSTANT,
                         5,
                         PUSH_CONSTANT,
                         0,
                         DIV,
                         TURN_NOW,
                         TURRET,
                         Y,
                         PUSH_CONSTANT,
                         5,
                         PUSH_CONSTANT,
                         0,
                         MOD,
                         PUSH_CONSTANT,
                         3,
                         ADD,
                         TURN_NOW,
                         BARREL,
                         Y,
                         PUSH_CONSTANT,
                         0,
                         RETURN}}});
        s->start();
        QCOMPARE(rot(*s, TURRET, Y), radians(1000));
        QCOMPARE(rot(*s, BARREL, Y), radians(3));
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[0].contains("Create at word 4: division by zero gives 1000"));
    }

    // QueryWeapon1(piecenum) { piecenum = barrel; return 1; }
    void callinGivesItsParametersAndReturnCodeBack()
    {
        auto s = load({{"QueryWeapon1",
                        {CREATE_LOCAL_VAR, PUSH_CONSTANT, BARREL, POP_LOCAL_VAR, 0, PUSH_CONSTANT,
                         1, RETURN}}});
        const GameScript::CallResult result = s->call("QueryWeapon1", {0});
        QVERIFY(result.found && result.finished);
        QCOMPARE(result.value, 1.0);
        // The outputs are the parameters' values after the run: 0 went in, the script stored
        // BARREL in local 0, and 2 comes back.
        QCOMPARE(result.outputs, std::vector<double>{double(BARREL)});
        QVERIFY(!s->call("queryweapon1", {0}).found);
        QCOMPARE(s->callins(), QStringList{"QueryWeapon1"});
    }

    // A local above the stack's top keeps its value, as in the game.
    void localsAboveTheStackTopKeepTheirValues()
    {
        // Nothing creates local 5, and the pop leaves the stack empty, so the slot lies above the
        // top both when it is written and when it is read.
        auto s = load({{"Create",
                        {PUSH_CONSTANT, angle(20), POP_LOCAL_VAR, 5, PUSH_LOCAL_VAR, 5, TURN_NOW,
                         TURRET, Y, PUSH_CONSTANT, 0, RETURN}}});
        s->start();
        QCOMPARE(rot(*s, TURRET, Y), radians(angle(20)));
        QVERIFY(messages.isEmpty());
    }

    // The game's x points to the unit's right: moves along x and turns and spins about z
    // change sign; the speed of a spin is per second, its acceleration per frame.
    void axisSignsAndSpins()
    {
        auto s = load({{"Create", {PUSH_CONSTANT, length(1), MOVE_NOW,      TURRET,    X,
                                   PUSH_CONSTANT, length(1), MOVE_NOW,      TURRET,    Z,
                                   PUSH_CONSTANT, angle(10), TURN_NOW,      TURRET,    Z,
                                   PUSH_CONSTANT, angle(10), TURN_NOW,      TURRET,    X,
                                   PUSH_CONSTANT, angle(3),  PUSH_CONSTANT, angle(30), SPIN,
                                   BARREL,        Z,         PUSH_CONSTANT, 0,         RETURN}}});
        s->start();
        const GameAnimation::Pose& turret = s->animation().pose(TURRET);
        QCOMPARE(turret.move[X], -1.0f);
        QCOMPARE(turret.move[Z], 1.0f);
        QCOMPARE(turret.rot[Z], -radians(angle(10)));
        QCOMPARE(turret.rot[X], radians(angle(10)));
        s->step(1);
        // The first push is the acceleration and the second the target speed. After one frame the
        // speed is 3 degrees a second, which moves the barrel 3 / 30 = 0.1 degrees, negative
        // because the axis is z.
        QCOMPARE(rot(*s, BARREL, Z), wrapTurn(-radians(angle(3)) / 30.0f));
        s->step(1);
        // In the second frame the speed is 6 degrees a second and adds 0.2 degrees. The expected
        // value is wrapped after each frame, following the steps of the animation.
        QCOMPARE(rot(*s, BARREL, Z),
                 wrapTurn(wrapTurn(-radians(angle(3)) / 30.0f) - radians(angle(6)) / 30.0f));
    }

    // Scripts read back what they set, and the unit moves at its top speed after StartMoving.
    void unitValuesAnswerAsTheViewerDoes()
    {
        const int32_t p[4] = {0, 0, 0, 0};
        auto s = load(
            {{"Create", {PUSH_CONSTANT, 18, PUSH_CONSTANT, 1, SET, PUSH_CONSTANT, 0, RETURN}}});
        QCOMPARE(s->unitValue(18, p), 0);
        s->start();
        QCOMPARE(s->unitValue(18, p), 1);
        QCOMPARE(s->unitValue(17, p), 0);  // BUILD_PERCENT_LEFT
        QCOMPARE(s->unitValue(4, p), 100); // HEALTH
        QCOMPARE(s->unitValue(29, p), 0);  // CURRENT_SPEED
        // Speeds are fixed-point numbers with 16 fractional bits, so 2.0 reads as 131072.
        QCOMPARE(s->unitValue(75, p), 2 * 65536);
        // The script has no StartMoving function, yet the call must still set the unit moving.
        s->call("StartMoving", {0});
        QCOMPARE(s->unitValue(29, p), 2 * 65536);
        // One parameter packs two 16-bit coordinates, x = 3 in the upper half and z = 4 in the
        // lower. Their hypotenuse is 5, returned in fixed point.
        const int32_t packed[4] = {int32_t((3u << 16) | 4u), 0, 0, 0};
        QCOMPARE(s->unitValue(13, packed), 5 * 65536); // XZ_HYPOT
        const int32_t two[4] = {-7, 3, 0, 0};
        QCOMPARE(s->unitValue(133, two), 7);  // ABS
        QCOMPARE(s->unitValue(131, two), -7); // MIN
        QCOMPARE(s->unitValue(70, p), s->unitValue(71, p));
        QVERIFY(messages.isEmpty());
        QCOMPARE(s->unitValue(999, p), 0);
        QCOMPARE(s->unitValue(999, p), 0);
        QCOMPARE(messages.size(), 1); // an unknown value is reported once
    }

    // SHOW in a Fire callin makes a flare and leaves the piece hidden; elsewhere it shows.
    void showInAFireCallinIsAFlare()
    {
        auto s = load(
            {{"FireWeapon1", {SHOW, BARREL, PUSH_CONSTANT, 0, RETURN}},
             {"Create", {HIDE, BARREL, HIDE, TURRET, SHOW, TURRET, PUSH_CONSTANT, 0, RETURN}}});
        std::vector<GameEffect> effects;
        s->setEffectSink([&](const GameEffect& e) { effects.push_back(e); });
        s->start();
        s->call("FireWeapon1", {});
        // Create hid the barrel, so it stays hidden although FireWeapon1 ran SHOW on it. The
        // turret, hidden and shown again within Create, proves that SHOW works outside a Fire
        // callin.
        QVERIFY(!s->animation().pose(BARREL).visible);
        QVERIFY(s->animation().pose(TURRET).visible);
        QCOMPARE(effects.size(), size_t(1));
        QCOMPARE(effects[0].kind, GameEffect::Flare);
        QCOMPARE(effects[0].piece, BARREL);
    }

    // The game turns a piece about z, then x, then y (Ry·Rx·Rz); an S3O is read at half size.
    void posesFollowTheGamesOrderAndLengths()
    {
        Mesh* root = makeModel({"turret"});
        root->child->pos = Vec3(0, 0, 0.5f); // one elmo ahead
        const GameModel model = GameModel::of(root, "tank.s3o");
        QCOMPARE(model.unitsPerElmo, 0.5f);
        QCOMPARE(model.parts[1].offset, Vec3(0, 0, 1));
        GameAnimation pose(2);
        pose.turnNow(0, Y, float(M_PI / 2));
        pose.turnNow(0, X, float(M_PI / 2));
        // Moves are in elmos: 2 elmos at 0.5 model units each become the 1.0 checked on the
        // child's axis after applyPose().
        pose.moveNow(1, Y, 2.0f);
        pose.setVisible(1, false);
        // (0, 2, 1) from the turret's move and offset: Rx gives (0, −1, 2), then Ry (2, −1, 0).
        const Vec3 at = model.origin(pose, 1);
        // The comparison needs a tolerance because the cosine of a float pi / 2 is a tiny number
        // rather than 0.
        QVERIFY(std::fabs(at.x - 2.0f) < 1e-6f && std::fabs(at.y + 1.0f) < 1e-6f
                && std::fabs(at.z) < 1e-6f);

        model.applyPose(pose, root);
        // The animation holds radians, but the mesh's axes take degrees, so pi / 2 arrives as 90.
        QCOMPARE(root->axis[0].angle, 90.0f);
        QCOMPARE(root->axis[1].angle, 90.0f);
        QCOMPARE(root->child->axis[1].pos, 1.0f);
        QCOMPARE(root->scriptFlags, uint32_t(PIECE_GAME_POSE));
        QCOMPARE(root->child->scriptFlags, uint32_t(PIECE_GAME_POSE | PIECE_HIDDEN));
        // What the viewport draws for the posed part is the game's order, not the editor's.
        const Vec3 drawn = Matrix4::rotationYXZ({90, 90, 0}).transformPoint({0, 0, 1});
        QVERIFY(std::fabs(drawn.y + 1.0f) < 1e-6f);
        // With the same angles the editor's order turns about y first: (0, 0, 1) goes to (1, 0,
        // 0), which the turn about x leaves alone. The game's order gives (0, -1, 0), so mixing
        // the two up can't pass unnoticed.
        const Vec3 editors = Matrix4::rotationXYZ({90, 90, 0}).transformPoint({0, 0, 1});
        QVERIFY(std::fabs(editors.x - 1.0f) < 1e-6f);
    }
};

// Runs the cases with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCobScript)
#include "tst_cobscript.moc"
