/*
 * Drives the Lua unit functions through console commands and checks what they leave in the axis
 * and flag fields of the current model's pieces. Qt Test calls init() before each test and each
 * data row, so the tests share the global model without passing state on. Commands go in through
 * runCommand(), time passes only through runFor() or a direct animate(), and query functions are
 * read back as text by answer().
 */
#include "support/scripttest.h"

#include "script/unitscript.h"

#include "mesh/mesh.h"

#include <QTest>

using ORVA::runCommand;

namespace {

// Looks the piece up on each call, so that no pointer is kept across makeModel(), which replaces
// the model.
Mesh* turret()
{
    return Mesh::instance()->getPieceByName(QStringLiteral("turret"));
}

// The axis is 0, 1 or 2 for x, y and z; it indexes the array directly, so the caller must keep it
// in range.
AxisAnimation& turretAxis(int axis)
{
    return turret()->axis[axis];
}

// Answers of a console expression, through logmsg.
QString answer(const QString& expression)
{
    // The log must exist before the command runs, since it collects only while it lives.
    MessageLog log;
    runCommand(QStringLiteral("logmsg(tostring(%1))").arg(expression));
    // With nothing logged, value(0) gives a null string, so a failed expression shows up as a
    // mismatch and not as an access out of range.
    return log.messages.value(0).remove(QStringLiteral("[info] [lua] "));
}

} // namespace

class TestUnitFunctions : public QObject
{
    Q_OBJECT

private slots:
    // Piece 0 is "turret", piece 1 "gun"; the model's root is no piece.
    void init()
    {
        // The pieces must exist before build(), which gives them their script indexes from the
        // order of __piece_list.
        makeModel({QStringLiteral("turret"), QStringLiteral("gun")});
        build(QStringLiteral("__name = 'Tank' Tank = { __piece_list = { 'turret', 'gun' } }"));
    }

    void moveTravelsAtHalfTheSpeedAndLandsOnTarget()
    {
        // The speed argument 4 yields 2 units a second: 2 units after the first second, and the
        // whole 10 after 1 + 4 seconds.
        runCommand("move(this, 0, 1, 10, 4)");
        QCOMPARE(turretAxis(1).moveSpeed, 2.0f);
        runFor(1.0f, 0.25f);
        QCOMPARE(turretAxis(1).pos, 2.0f);
        QCOMPARE(answer("is_moving(this, 0, 1)"), QStringLiteral("true"));
        runFor(4.0f, 0.25f);
        QCOMPARE(turretAxis(1).pos, 10.0f);
        QCOMPARE(answer("is_moving(this, 0, 1)"), QStringLiteral("false"));
    }

    // Moves are negated on x only. Turns are negated on z only: 270 on y ends at -90 because 270 -
    // 360 is the shorter way, not because of a sign change.
    void signConventions_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("axis");
        QTest::addColumn<float>("pos");
        QTest::addColumn<float>("angle");
        QTest::newRow("move x to -10") << "move(this, 0, 0, 10, 4)" << 0 << -10.0f << 0.0f;
        QTest::newRow("move z to 10") << "move(this, 0, 2, 10, 4)" << 2 << 10.0f << 0.0f;
        QTest::newRow("move_piece_now x") << "move_piece_now(this, 0, 0, 3)" << 0 << -3.0f << 0.0f;
        QTest::newRow("move_piece_now y") << "move_piece_now(this, 0, 1, 3)" << 1 << 3.0f << 0.0f;
        QTest::newRow("turn 270 the short way")
            << "turn(this, 0, 1, 270, 90)" << 1 << 0.0f << -90.0f;
        QTest::newRow("turn z to -30") << "turn(this, 0, 2, 30, 10)" << 2 << 0.0f << -30.0f;
        QTest::newRow("turn x to 30") << "turn(this, 0, 0, 30, 10)" << 0 << 0.0f << 30.0f;
        QTest::newRow("turn_piece_now z")
            << "turn_piece_now(this, 0, 2, 45)" << 2 << 0.0f << -45.0f;
    }

    void signConventions()
    {
        QFETCH(QString, command);
        QFETCH(int, axis);
        QFETCH(float, pos);
        QFETCH(float, angle);
        runCommand(command);
        // Six seconds outlast the slowest row, the move of 10 units at 2 a second, which takes
        // five.
        runFor(6.0f, 0.25f);
        QCOMPARE(turretAxis(axis).pos, pos);
        QCOMPARE(turretAxis(axis).angle, angle);
    }

    // The speed takes the sign of the way chosen. Half a second at 90 degrees a second covers 45
    // of the 90, so the piece still turns; the second half brings it to the target.
    void turnTakesTheShortWayAtItsSpeed()
    {
        runCommand("turn(this, 0, 1, 270, 90)");
        QCOMPARE(turretAxis(1).rotAngle, -90.0f);
        QCOMPARE(turretAxis(1).rotSpeed, -90.0f);
        runFor(0.5f, 0.25f);
        QCOMPARE(answer("is_turning(this, 0, 1)"), QStringLiteral("true"));
        runFor(0.5f, 0.25f);
        QCOMPARE(turretAxis(1).angle, -90.0f);
        QCOMPARE(answer("is_turning(this, 0, 1)"), QStringLiteral("false"));
    }

    void spinAndStopSpin()
    {
        runCommand("spin(this, 0, 1, 100)");
        QCOMPARE(turretAxis(1).rotSpeed, -100.0f); // y is negated

        // The fourth argument is an acceleration: 50 after one second, 100 after two. Without it,
        // as on y above, the full speed is there at once.
        runCommand("spin(this, 0, 0, 100, 50)");
        runFor(1.0f, 0.25f);
        QCOMPARE(turretAxis(0).rotSpeed, 50.0f);
        runFor(1.0f, 0.25f);
        QCOMPARE(turretAxis(0).rotSpeed, 100.0f);
        // A third second would give 150 if the acceleration did not end at the requested speed.
        runFor(1.0f, 0.25f);
        QCOMPARE(turretAxis(0).rotSpeed, 100.0f);

        runCommand("stop_spin(this, 0, 0, 50)");
        runFor(1.0f, 0.25f);
        QCOMPARE(turretAxis(0).rotSpeed, 50.0f);
        runFor(1.0f, 0.25f);
        QCOMPARE(turretAxis(0).rotSpeed, 0.0f);

        // The y spin has been running since the start of the test; without a deceleration it stops
        // at once, with no step in between.
        runCommand("stop_spin(this, 0, 1)");
        QCOMPARE(turretAxis(1).rotSpeed, 0.0f);
    }

    // The query has a side effect: once the spin has reached its requested speed, is_turning
    // answers false and sets the speed to zero. While the spin still accelerates, it answers true
    // and leaves it running.
    void isTurningStopsASpinThatReachedItsSpeed()
    {
        runCommand("spin(this, 0, 2, 60, 120)");
        QCOMPARE(answer("is_turning(this, 0, 2)"), QStringLiteral("true"));
        runFor(1.0f, 0.25f);
        // At 120 a second the speed of 60 is reached after half a second. This check must precede
        // the next query, which clears the speed.
        QCOMPARE(turretAxis(2).rotSpeed, 60.0f);
        QCOMPARE(answer("is_turning(this, 0, 2)"), QStringLiteral("false"));
        QCOMPARE(turretAxis(2).rotSpeed, 0.0f);
    }

    // The command stores the speed as given; the limit of 7200 applies only when a step runs.
    void speedIsClampedInTheNextStep()
    {
        runCommand("spin(this, 0, 0, 10000)");
        QCOMPARE(turretAxis(0).rotSpeed, 10000.0f);
        runFor(0.25f, 0.25f);
        QCOMPARE(turretAxis(0).rotSpeed, 7200.0f);
    }

    void flagCalls_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("clear");
        QTest::addColumn<uint>("flag");
        QTest::newRow("hide, show") << "hide"
                                    << "show" << uint(PIECE_HIDDEN);
        QTest::newRow("dont_cache, cache") << "dont_cache"
                                           << "cache" << uint(PIECE_DONT_CACHE);
        QTest::newRow("dont_shade, shade") << "dont_shade"
                                           << "shade" << uint(PIECE_DONT_SHADE);
    }

    void flagCalls()
    {
        QFETCH(QString, set);
        QFETCH(QString, clear);
        QFETCH(uint, flag);
        runCommand(set + "(this, 0)");
        // The whole flag word is compared, so a call that also touched another flag would fail.
        QCOMPARE(turret()->scriptFlags, flag);
        runCommand(clear + "(this, 0)");
        QCOMPARE(turret()->scriptFlags, 0u);
    }

    void explode_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<float>("fallPerStep");
        QTest::newRow("straight") << 0 << 0.0f;
        // The fall is taken off once per step, whatever the step's length: three steps of 0.1 s
        // lower the speed by 29.4, not by 2.94.
        QTest::newRow("falling") << 4 << 9.8f;
    }

    void explode()
    {
        QFETCH(int, flags);
        QFETCH(float, fallPerStep);
        // A start away from zero shows that explode() puts the piece back at its origin.
        turretAxis(0).pos = 5.0f;
        runCommand(QStringLiteral("explode(this, 0, %1)").arg(flags));
        QVERIFY(turret()->scriptFlags & PIECE_EXPLODING);
        QCOMPARE(turret()->explodeFlags, flags);
        QCOMPARE(turret()->explodeTime, 1.0f);
        QCOMPARE(turretAxis(0).pos, 0.0f);
        // Speeds are checked by range: 25 to 50 in either direction for the move, up to one full
        // turn a second either way for the rotation. Only y must move in the positive direction.
        for (const AxisAnimation& a : turret()->axis) {
            QVERIFY(std::fabs(a.moveSpeed) >= 25.0f && std::fabs(a.moveSpeed) <= 50.0f);
            QVERIFY(a.rotSpeed >= -360.0f && a.rotSpeed <= 360.0f);
        }
        QVERIFY(turretAxis(1).moveSpeed > 0.0f);
        float expected = turretAxis(1).moveSpeed;
        for (int i = 0; i < 3; ++i) {
            // Calls animate() directly, so that exactly three steps are counted and the script
            // does not run in between.
            Mesh::instance()->animate(0.1f);
            expected -= fallPerStep;
        }
        QCOMPARE(turretAxis(1).moveSpeed, expected);
        QVERIFY(turret()->explodeTime < 1.0f);
    }

    void unknownPieceOrAxisDoesNothing_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("pieceCalls");
        QTest::newRow("piece 99") << "99, 1"
                                  << "explode(this, 99, 4) hide(this, 99)";
        QTest::newRow("piece -1") << "-1, 1"
                                  << "explode(this, -1, 4) hide(this, -1)";
        // Numbers that do not fit a piece index. Cut down to 32 bits, 2^32 would become 0 and
        // wrongly hit the turret; 0/0 is not a number at all.
        for (const char* number : {"2^32", "2^31", "0/0", "1e300", "-1e300"})
            QTest::newRow(number) << QStringLiteral("%1, 1").arg(
                number) << QStringLiteral("explode(this, %1, 4) hide(this, %1)").arg(number);
        // The axis rows have no piece calls, because piece 0 exists and explode or hide would
        // rightly change it.
        QTest::newRow("axis 3") << "0, 3"
                                << "";
        QTest::newRow("axis -1") << "0, -1"
                                 << "";
    }

    void unknownPieceOrAxisDoesNothing()
    {
        QFETCH(QString, target);
        QFETCH(QString, pieceCalls);
        MessageLog log;
        runCommand(pieceCalls);
        for (const char* call : {"move(this, %1, 5, 1)", "turn(this, %1, 5, 1)",
                                 "spin(this, %1, 5)", "stop_spin(this, %1, 5)",
                                 "move_piece_now(this, %1, 5)", "turn_piece_now(this, %1, 5)"})
            runCommand(QString::fromLatin1(call).arg(target));
        QCOMPARE(answer(QStringLiteral("is_moving(this, %1)").arg(target)),
                 QStringLiteral("false"));
        QCOMPARE(answer(QStringLiteral("is_turning(this, %1)").arg(target)),
                 QStringLiteral("false"));
        // The logmsg lines of answer() went to its own inner logs, so this outer one must stay
        // empty: the calls fail silently.
        QCOMPARE(log.messages, QStringList());
        for (Mesh* part : Mesh::instance()->getTree()) {
            QCOMPARE(part->scriptFlags, 0u);
            // A value that is not a number makes the sum one too, so it also fails the comparison.
            for (const AxisAnimation& a : part->axis)
                QCOMPARE(a.pos + a.angle + a.moveDistance + a.rotAngle + a.rotSpeed, 0.0f);
        }
    }

    void fixedAnswers()
    {
        QCOMPARE(answer("get_value_from_port(this, 70)"), QStringLiteral("254"));
        QCOMPARE(answer("get(this, 70)"), QStringLiteral("254"));
        QCOMPARE(answer("unit_position(this, 0)"), QStringLiteral("(0, 0, 0)"));
        QCOMPARE(answer("unit_position(this, 0).y"), QStringLiteral("0"));
        MessageLog log;
        // These calls must log nothing, since the list below holds only the lines of
        // set_script_value.
        runCommand("emit_sfx(this, 1, 0) set_value(this, 1, true) set(this, 2, 3) "
                   "attach_unit(this, 1, 2) drop_unit(this, 1)");
        // Values become integers: true is 1, false is 0 and 12.9 is cut to 12. A number serves as
        // a name in its text form, while a table gives an empty name.
        runCommand("set_script_value(this, 'ready', true) set_script_value(this, 7, 12.9) "
                   "set_script_value(this, {}, false)");
        QCOMPARE(log.messages,
                 (QStringList{"[debug] [script] setReturnValue(\"ready\", 1)",
                              "[debug] [script] setReturnValue(\"7\", 12)",
                              "[debug] [script] setReturnValue(\"\", 0)"}));
        QCOMPARE(turret()->scriptFlags, 0u);
    }

    void aRebuildResetsTheScriptState()
    {
        runCommand("move_piece_now(this, 0, 1, 4) hide(this, 1) explode(this, 0, 4)");
        // Only the script is built again, not the model, so build() itself must clear the old pose
        // and flags. The turret, no longer listed, gets index -1, and gun moves up from 1 to 0.
        build(QStringLiteral("__name = 'Tank' Tank = { __piece_list = { 'gun' } }"));
        QCOMPARE(turretAxis(1).pos, 0.0f);
        QCOMPARE(turret()->scriptFlags, 0u);
        QCOMPARE(turret()->scriptIndex, -1);
        QCOMPARE(Mesh::instance()->getPieceByName("gun")->scriptIndex, 0);
    }
};

QTEST_GUILESS_MAIN(TestUnitFunctions)
#include "tst_unitfunctions.moc"
