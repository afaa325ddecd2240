/*
 * Runs the script template and the helpers of the Lua header on a model whose parts carry the
 * names the scripts ask for. Each test builds a script, advances it in fixed steps with runFor()
 * and then reads the motion from the parts' axes and the output from a MessageLog. Axis 0 is x, 1
 * is y and 2 is z, in Lua as in Mesh.
 */
#include "support/scripttest.h"

#include "script/unitscript.h"

#include "mesh/mesh.h"

#include <QFile>
#include <QTest>

namespace {

// The path is relative, so the test has to start in the folder that holds scripts/. A file that
// cannot be opened gives an empty text.
QString templateText()
{
    QFile file(QStringLiteral("scripts/template.lua"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

Mesh* part(const char* name)
{
    return Mesh::instance()->getPieceByName(QLatin1String(name));
}

} // namespace

// The data folder's header and template, as a modder meets them.
class TestScriptData : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so no test sees parts that an earlier one
    // moved, hid or blew up.
    void init()
    {
        makeModel({QStringLiteral("Body"), QStringLiteral("head"), QStringLiteral("left_leg"),
                   QStringLiteral("right_leg")});
    }

    void templateBuildsAndMovesItsPieces()
    {
        const QString text = templateText();
        QVERIFY(!text.isEmpty());
        MessageLog log;
        build(text);
        QCOMPARE(log.messages, QStringList());
        QCOMPARE(ORVA::UnitScript::instance()->pieceCount(), 4);
        runFor(3.0f, 0.033f);
        QCOMPARE(log.messages, QStringList());
        QVERIFY(part("left_leg")->axis[0].angle != 0.0f);
        // The legs swing in opposite directions, so their angles differ only in sign.
        QCOMPARE(part("right_leg")->axis[0].angle, -part("left_leg")->axis[0].angle);
        QVERIFY(part("head")->axis[1].rotSpeed < 0.0f); // spinning about y
        // At the moment of the check the body may be at height 0 with a move under way, so either
        // sign of motion is accepted.
        QVERIFY(part("Body")->axis[1].pos > 0.0f || part("Body")->axis[1].moveDistance != 0.0f);
    }

    void templateConsoleCommands()
    {
        build(templateText());
        runFor(1.0f, 0.1f);
        MessageLog log;
        ORVA::runCommand("this:die()");
        runFor(1.0f, 0.1f);
        QCOMPARE(log.messages, QStringList{"[info] [lua] the walker is gone"});
        QVERIFY(part("head")->scriptFlags & PIECE_EXPLODING);
        QVERIFY(part("Body")->scriptFlags & PIECE_HIDDEN);
        // Dying also has to end the threads that drive the walk, or they would go on moving hidden
        // parts.
        QVERIFY(ORVA::UnitScript::instance()->threads.empty());
        ORVA::runCommand("this:walk()");
        runFor(1.0f, 0.1f);
        // Walking again starts one thread, and the log still holds only the message from die().
        QCOMPARE(ORVA::UnitScript::instance()->threads.size(), size_t(1));
        QCOMPARE(log.messages.size(), 1);
    }

    void headerHelpers()
    {
        build(QStringLiteral(
            "__name = 'U' U = { __piece_list = { 'head', 'left_leg' } }\n"
            "function U:mover() move(self, 1, y_axis, 3, 12) wait_for_move(self, 1, y_axis)"
            " logmsg('moved') turn(self, 0, z_axis, 90, 180) wait_for_turn(self, 0, z_axis)"
            " logmsg('turned') end"));
        MessageLog log;
        // The axes print as 0, 1 and 2, left_leg is piece 1 as the second name in the list, and
        // the unknown name gives nil: "0121nil".
        ORVA::runCommand("logmsg(x_axis .. y_axis .. z_axis .. piece_number(this, 'left_leg') "
                         ".. tostring(piece_number(this, 'tail')))");
        ORVA::runCommand("start_thread(this, U.mover, this)");
        // Moving 3 at a speed of 12 takes 0.25 s, the time run here, but the waiting thread has
        // not been resumed yet. The turn of 90 at 180 a second takes another 0.5 s, which the
        // later runs cover.
        runFor(0.25f, 0.05f);
        QCOMPARE(log.messages, QStringList{"[info] [lua] 0121nil"});
        runFor(0.5f, 0.05f);
        QCOMPARE(log.messages.value(1), QStringLiteral("[info] [lua] moved"));
        runFor(0.75f, 0.05f);
        QCOMPARE(log.messages.value(2), QStringLiteral("[info] [lua] turned"));
        // A turn to 90 in the script is stored on the part as -90.
        QCOMPARE(part("head")->axis[2].angle, -90.0f);
        QCOMPARE(part("left_leg")->axis[1].pos, 3.0f);
    }
};

QTEST_GUILESS_MAIN(TestScriptData)
#include "tst_scriptdata.moc"
