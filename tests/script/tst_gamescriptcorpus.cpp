#include "support/corpus.h"

#include "script/gamescript.h"
#include "script/scriptfinder.h"

#include "mesh/mesh.h"

#include <QFileInfo>
#include <QTest>

#include <cmath>

namespace {

const QString corpus = QStringLiteral(VELDRIMAX_CORPUS_DIR "/scripts/");

struct Unit
{
    const char* script;
    const char* model;
    bool walker;
};

// Every script of the corpus with the model its unit definition names.
const Unit units[] = {
    {"ba/scripts/armpw.cob", "ba/objects3d/armpw.3do", true},
    {"ba/scripts/armsnipe.cob", "ba/objects3d/armsnipe.3do", true},
    {"ba/scripts/armbrawl.cob", "ba/objects3d/armbrawl.3do", false},
    {"ba/scripts/armrad.cob", "ba/objects3d/armrad.3do", false},
    {"ba/scripts/armlab.cob", "ba/objects3d/armlab.3do", false},
    {"ba/scripts/armdrag.cob", "ba/objects3d/armdrag.3do", false},
    {"bar/scripts/armflash.cob", "bar/objects3d/armflash.s3o", false},
    {"bar/scripts/armcrus.cob", "bar/objects3d/armcrus.s3o", false},
    {"xta/scripts/core_crock_mrd_ca.cob", "xta/objects3d/core_crock_mrd_ca.s3o", false},
    {"metalfactions/scripts/aven_cadence.cob", "metalfactions/objects3d/aven_cadence.3do", true},
    {"tap/scripts/Units/TAP/armfrad.cob", "tap/objects3d/Units/Bow/armrad.s3o", false},
    {"ba/scripts/coramph.lua", "ba/objects3d/coramph.3do", true},
    {"ba/scripts/armdfly_lus.lua", "ba/objects3d/armdfly.3do", false},
    {"bar/scripts/corkarg.lua", "bar/objects3d/corkarg.s3o", true},
    {"xta/scripts/lost_floating_radar.lua", "xta/objects3d/lost_floating_radar.3do", false},
};

float radians(int32_t cobAngle)
{
    return float(cobAngle) * float(M_PI / 32768.0);
}

// The pose of every part, as numbers, to compare two runs.
std::vector<float> poseNumbers(const GameScript& script)
{
    std::vector<float> numbers;
    const GameAnimation& a = script.animation();
    for (int i = 0; i < a.pieceCount(); ++i) {
        const GameAnimation::Pose& p = a.pose(i);
        numbers.insert(numbers.end(),
                       {p.move[0], p.move[1], p.move[2], p.rot[0], p.rot[1], p.rot[2],
                        p.visible ? 1.0f : 0.0f});
    }
    return numbers;
}

} // namespace

class TestGameScriptCorpus : public QObject
{
    Q_OBJECT

    QStringList messages;

    // The script played on its model, its messages collected.
    std::unique_ptr<GameScript> open(const QString& script, const QString& model)
    {
        const QString modelPath = corpus + model;
        if (!Mesh::instance()->load(modelPath).isOk())
            return nullptr;
        messages.clear();
        QString error;
        ORVA::MessageSink previous =
            ORVA::setMessageSink([this](const QString& m) { messages << m; });
        std::unique_ptr<GameScript> s = GameScript::open(
            corpus + script, GameModel::of(Mesh::instance(), modelPath), UnitFacts(), error);
        ORVA::setMessageSink(previous);
        if (!s) {
            messages << error;
            return nullptr;
        }
        s->setMessageSink([this](const QString& m) { messages << m; });
        return s;
    }

    int errors() const
    {
        int count = 0;
        for (const QString& m : messages)
            count += m.startsWith("[error] ") ? 1 : 0;
        return count;
    }

private slots:
    void initTestCase() { VELDRIMAX_REQUIRE_CORPUS_FILE(corpus + units[0].script); }

    void findsEachModelsScript_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("model");
        for (const Unit& u : units)
            if (!QString(u.script).startsWith("tap/")) // tap's definitions are not in the corpus
                QTest::newRow(u.script) << QString(u.script) << QString(u.model);
    }

    void findsEachModelsScript()
    {
        QFETCH(QString, script);
        QFETCH(QString, model);
        const FoundScripts found = findGameScripts(corpus + model);
        QVERIFY(!found.files.isEmpty());
        QCOMPARE(QFileInfo(found.files.first()).canonicalFilePath(),
                 QFileInfo(corpus + script).canonicalFilePath());
    }

    void everyScriptRunsWithoutAFault_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("walker");
        for (const Unit& u : units)
            QTest::newRow(u.script) << QString(u.script) << QString(u.model) << u.walker;
    }

    // A second after Create (some scripts' threads clear the moving flag when they start),
    // 300 frames of walking; a walker's legs or wheels keep moving through the last 100. Then
    // the unit dies.
    void everyScriptRunsWithoutAFault()
    {
        QFETCH(QString, script);
        QFETCH(QString, model);
        QFETCH(bool, walker);
        const std::unique_ptr<GameScript> s = open(script, model);
        QVERIFY2(s, qPrintable(messages.join('\n')));
        s->start();
        s->step(30);
        s->call("StartMoving", {0});
        s->step(200);
        const std::vector<float> before = poseNumbers(*s);
        bool moved = false;
        for (int i = 0; i < 100; ++i) {
            s->step(1);
            moved = moved || poseNumbers(*s) != before;
        }
        if (walker)
            QVERIFY(moved);
        s->call("Killed", {50, 100});
        s->step(150);
        QVERIFY2(errors() == 0, qPrintable(messages.join('\n')));
    }

    // The game's engine warns about the three pieces the model lacks and ignores their commands.
    void missingPiecesAreNamedOnce()
    {
        const std::unique_ptr<GameScript> s =
            open("tap/scripts/Units/TAP/armfrad.cob", "tap/objects3d/Units/Bow/armrad.s3o");
        QVERIFY(s);
        QCOMPARE(messages.size(), 3);
        for (const char* name : {"platform", "post", "tower"})
            QVERIFY(messages.join('\n').contains(QString("no piece named %1").arg(name)));
    }

    // armpw.bos Create: hide rfire; turn rfire to x-axis <10> now;
    // armlab.bos activatescr: move door4A to z-axis [-24] speed [24.048050];
    //                         turn stand2 to z-axis <-35.549451> speed <35.626374>;
    // armbrawl.bos activatescr: move wing1 to x-axis [2.9] speed [2];
    //                           turn tail1 to z-axis <56.010989> speed <56>; (z turns round)
    // (its compiler wrote lengths at 163840 a unit, so [2.9] is 7.25 elmos in the game, and
    // rounds angles to a few COB units)
    void posesAreWhereTheSourcesPutThem()
    {
        std::unique_ptr<GameScript> s = open("ba/scripts/armpw.cob", "ba/objects3d/armpw.3do");
        QVERIFY(s);
        s->start();
        const int rfire = s->model().partNamed("rfire");
        QCOMPARE(s->animation().pose(rfire).rot[0], radians(1820)); // <10> compiles to 1820
        QVERIFY(!s->animation().pose(rfire).visible);

        s = open("ba/scripts/armlab.cob", "ba/objects3d/armlab.3do");
        QVERIFY(s);
        s->start();
        s->call("Activate", {});
        s->step(60);
        QCOMPARE(s->animation().pose(s->model().partNamed("door4a")).move[2], -24.0f);
        QVERIFY(std::fabs(s->animation().pose(s->model().partNamed("stand2")).rot[2]
                          - radians(int32_t(35.549451 * 65536 / 360)))
                <= radians(1));

        s = open("ba/scripts/armbrawl.cob", "ba/objects3d/armbrawl.3do");
        QVERIFY(s);
        s->start();
        s->call("Activate", {});
        s->step(120);
        const GameAnimation::Pose& wing1 = s->animation().pose(s->model().partNamed("wing1"));
        QCOMPARE(wing1.move[0], -7.25f);
        const GameAnimation::Pose& tail1 = s->animation().pose(s->model().partNamed("tail1"));
        QVERIFY(std::fabs(tail1.rot[2] - wrapTurn(-radians(int32_t(56.010989 * 65536 / 360))))
                <= radians(5));
        QCOMPARE(errors(), 0);
    }

    // Two runs of the same calls give the same poses frame by frame.
    void runsAreDeterministic()
    {
        const std::unique_ptr<GameScript> a =
            open("ba/scripts/armpw.cob", "ba/objects3d/armpw.3do");
        const std::unique_ptr<GameScript> b =
            open("ba/scripts/armpw.cob", "ba/objects3d/armpw.3do");
        QVERIFY(a && b);
        for (GameScript* s : {a.get(), b.get()}) {
            s->start();
            s->call("StartMoving", {0});
            s->call("AimPrimary", {8192, 1000});
        }
        for (int frame = 0; frame < 300; ++frame) {
            a->step(1);
            b->step(1);
            QVERIFY(poseNumbers(*a) == poseNumbers(*b));
        }
    }
};

QTEST_GUILESS_MAIN(TestGameScriptCorpus)
#include "tst_gamescriptcorpus.moc"
