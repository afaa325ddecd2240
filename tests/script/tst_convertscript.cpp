/*
 * Runs the converter as a child process and checks its exit status, standard output and error
 * output. initTestCase writes tank.vlx and tank.lua once, and the later slots name them without a
 * path because the process runs in the same temporary folder. A slot ending in _data supplies the
 * rows for the slot it is named after. The expected status is 0 for success, 1 for a script that
 * cannot be read or built, and 2 for arguments that are refused.
 */
#include "mesh/mesh.h"
#include "support/cobbuilder.h"
#include "support/converterrun.h"
#include "support/corpus.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The converter's script options run as a user runs them: a process started in a folder of its
// own (so the header must be found beside the executable), its status and its two streams.
class TestConvertScript : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    using Run = ConverterRun;

    Run convert(const QStringList& arguments) { return runConverter(arguments, folder.path()); }

    QString path(const QString& name) const { return folder.filePath(name); }

    // A failed QVERIFY here returns from this helper and marks the test failed, but the calling
    // slot runs on. The file is truncated on opening, so a name can be reused from row to row, and
    // it is flushed when the QFile goes out of scope, before the converter starts.
    void writeScript(const QString& name, const QByteArray& text)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // An unknown name gives an empty object, whose values then read as 0, false or an empty array.
    static QJsonObject partNamed(const QByteArray& json, const QString& name)
    {
        const QJsonArray parts = QJsonDocument::fromJson(json).object().value("parts").toArray();
        for (const QJsonValue& part : parts)
            if (part.toObject().value("name").toString() == name)
                return part.toObject();
        return {};
    }

private slots:
    // A root "hull" with one child "turret" holding a triangle.
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        Mesh* root = Mesh::instance();
        root->clearModel();
        root->name = QStringLiteral("hull");
        auto* turret = new Mesh;
        turret->name = QStringLiteral("turret");
        turret->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        turret->index = {0, 1, 2};
        turret->computeNormals();
        root->child = turret;
        root->computeInfo();
        QVERIFY(root->saveVLX(path("tank.vlx")).isOk());
        // Pieces are numbered from 0 by their place in __piece_list, so the 0 passed to move means
        // the turret. It goes to 1 along y at speed 1, which takes one second.
        writeScript("tank.lua",
                    "__name = 'Tank'\n"
                    "Tank = { __piece_list = { 'turret' } }\n"
                    "function Tank:rise() move(self, 0, y_axis, 1, 1) logmsg('rising') end\n");
    }

    void consoleCommandStartsAThreadThatMovesAPiece()
    {
        // The thread is started by the first command, yet its "rising" is expected last: its body
        // runs once stepping begins, after the --lua commands. Thirty steps of 0.1 make 3 seconds,
        // ample for a move of one. The doubled backslashes leave the escapes for Lua to turn into
        // real control bytes.
        const Run run =
            convert({"--script", "tank.lua", "--lua", "start_thread(this, Tank.rise, this)",
                     "--lua", "logmsg('started')", "--lua", "print('printed', 1)", "--lua",
                     "logmsg('\\27[31mred\\r')", "--steps", "30", "--dt", "0.1", "--info",
                     "tank.vlx", "moved.vlx"});
        QCOMPARE(run.status, 0);
        // print() is no output of the converter's, and control characters reach no terminal.
        QCOMPARE(run.err,
                 QByteArray("[info] [lua] started\n[info] [lua] printed\t1\n"
                            "[info] [lua] \\x1b[31mred\\x0d\n[info] [lua] rising\n"));
        const QJsonObject script = partNamed(run.out, "turret").value("script").toObject();
        QCOMPARE(script.value("index").toInt(), 0);
        QCOMPARE(script.value("flags").toInt(), 0);
        const QJsonArray axes = script.value("axes").toArray();
        // Guards the indexing below, and fails if the turret was not found, since the array would
        // then be empty.
        QCOMPARE(axes.size(), 3);
        // Steps of 0.1 s are not exact in binary: the move lands on 1 within a float's step.
        QVERIFY(qAbs(axes[1].toObject().value("pos").toDouble() - 1.0) < 1e-6);
        QCOMPARE(axes[1].toObject().value("moveDistance").toDouble(), 0.0);
        // The hull is not in the script's piece list, which is reported as -1.
        QCOMPARE(partNamed(run.out, "hull").value("script").toObject().value("index").toInt(), -1);
        QVERIFY(QFile::exists(path("moved.vlx")));
    }

    void scriptThatDoesNotBuildFails_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("message");
        // A unit that builds by itself, so the rows that append to it fail through their error()
        // call alone.
        const QByteArray unit = "__name = 'Tank' Tank = { __piece_list = { 'turret' } }\n";
        // The outer brace is never closed. Just the start of Lua's message is compared, up to the
        // chunk name.
        QTest::newRow("syntax") << QByteArray("__name = 'Tank' Tank = { __piece_list = {}\n")
                                << QByteArray("[error] [lua] [string \"test\"]:");
        QTest::newRow("table raised")
            << unit + "error({})" << QByteArray("[error] [lua] error object is a table value\n");
        QTest::newRow("nothing raised")
            << unit + "error()" << QByteArray("[error] [lua] error object is a nil value\n");
    }

    void scriptThatDoesNotBuildFails()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, message);
        writeScript("broken.lua", code);
        const Run run = convert({"--script", "broken.lua", "--info", "tank.vlx", "out.vlx"});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.startsWith(message), run.err.constData());
        QVERIFY(run.err.contains("veldrimax-convert: broken.lua: the script did not build\n"));
        QVERIFY(run.out.isEmpty());
        // A failed script must stop the run before the model is saved.
        QVERIFY(!QFile::exists(path("out.vlx")));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("lua without script")
            << QStringList{"--lua", "x = 1", "tank.vlx"} << QByteArray("need --script");
        QTest::newRow("negative steps")
            << QStringList{"--script", "tank.lua", "--steps", "-1", "tank.vlx"}
            << QByteArray("--steps needs");
        QTest::newRow("zero dt") << QStringList{"--script", "tank.lua", "--dt", "0", "tank.vlx"}
                                 << QByteArray("--dt needs");
        QTest::newRow("batch") << QStringList{"--script", "tank.lua", "--to", "obj", "tank.vlx"}
                               << QByteArray("cannot be used with --to");
        QTest::newRow("no model") << QStringList{"--script", "tank.lua"}
                                  << QByteArray("wrong number of files");
        QTest::newRow("both scripts")
            << QStringList{"--script", "tank.lua", "--game-script", "tank.cob", "tank.vlx"}
            << QByteArray("--script cannot be used with --game-script");
        // The file after --game-script is taken as the script, which leaves no model. tank.cob is
        // not written until a later slot, so the arguments must be refused before the script is
        // opened.
        QTest::newRow("game script without model")
            << QStringList{"--game-script", "tank.cob", "--frames", "3"}
            << QByteArray("wrong number of files");
        QTest::newRow("negative frames")
            << QStringList{"--game-script", "--frames", "-2", "tank.vlx"}
            << QByteArray("--frames needs");
    }

    void badUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        const Run run = convert(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), run.err.constData());
    }

    // The walk of a real unit: Create, a second, StartMoving, a second; the hidden flare keeps
    // the turn Create gave it.
    void gameScriptPlaysTheUnitsOwnScript()
    {
        const QString model = VELDRIMAX_CORPUS_DIR "/scripts/ba/objects3d/armpw.3do";
        VELDRIMAX_REQUIRE_CORPUS_FILE(model);
        // With no file after --game-script, the script is found from the model. The options act in
        // the order given, so StartMoving falls between the two runs of 30 frames.
        const Run run = convert({"--game-script", "--frames", "30", "--call", "StartMoving",
                                 "--frames", "30", "--info", model});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QJsonObject rfire = partNamed(run.out, "rfire").value("gameScript").toObject();
        QCOMPARE(rfire.value("visible").toBool(), false);
        // Script angles count 65536 to a full turn, so 1820 is about 9.998 degrees.
        QCOMPARE(float(rfire.value("angle").toArray()[0].toDouble()), 1820 * 360.0f / 65536);
        const QJsonObject thigh = partNamed(run.out, "lthigh").value("gameScript").toObject();
        QCOMPARE(thigh.value("turning").toBool(), true);
        // QJsonObject returns its keys sorted, hence the alphabetical list.
        QCOMPARE(thigh.keys(),
                 QStringList({"angle", "moving", "pos", "spinning", "turning", "visible"}));
    }

    void gameScriptListsItsCallins()
    {
        QFile file(path("tank.cob"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Helper is a valid function but no callin, so it must be missing from the output, while
        // the others keep their order in the script.
        file.write(Cob::file({{"Create", {Cob::PUSH_CONSTANT, 0, Cob::RETURN}},
                              {"Helper", {Cob::PUSH_CONSTANT, 0, Cob::RETURN}},
                              {"AimWeapon1", {Cob::PUSH_CONSTANT, 1, Cob::RETURN}}},
                             {"turret"}));
        // The QFile is still in scope when the converter starts, so without this the bytes could
        // still be in its buffer.
        file.close();
        const Run run = convert({"--game-script", "tank.cob", "--list-callins", "tank.vlx"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QByteArray("Create\nAimWeapon1\n"));
    }

    void gameScriptThatCannotBeReadFails()
    {
        writeScript("broken.cob", "not a script");
        const Run run = convert({"--game-script", "broken.cob", "--info", "tank.vlx"});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err,
                 QByteArray("veldrimax-convert: broken.cob is too short for a compiled "
                            "unit script.\n"));
        QVERIFY(run.out.isEmpty());
    }

    void missingScriptFails()
    {
        // The arguments are well formed, so this is a status 1 failure and not a usage error.
        const Run run = convert({"--script", "none.lua", "tank.vlx"});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, QByteArray("veldrimax-convert: none.lua: cannot read the script\n"));
    }
};

// Runs on QCoreApplication, so no display is needed. The moc include below is required because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestConvertScript)
#include "tst_convertscript.moc"
