#include "support/cobbuilder.h"

#include "mesh/mesh.h"
#include "script/gameplayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// A base with a turret on it, at rest one unit up.
void buildUnit(Mesh* root)
{
    root->clearModel();
    root->name = QStringLiteral("base");
    root->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    root->normal.assign(3, Vec3(0, 0, 1));
    root->index = {0, 1, 2};
    auto* turret = new Mesh;
    turret->name = QStringLiteral("turret");
    turret->pos = Vec3(0, 1, 0);
    turret->vertex = root->vertex;
    turret->normal = root->normal;
    turret->index = root->index;
    root->child = turret;
    root->computeInfo();
}

const char* const luaUnit = "local base, turret = piece('base', 'turret')\n"
                            "aims = 0\n"
                            "function script.AimWeapon(weapon, heading, pitch)\n"
                            "  aims = aims + 1\n"
                            "  Turn(turret, y_axis, heading)\n"
                            "  Turn(turret, x_axis, aims * 0.01)\n"
                            "  return true\n"
                            "end\n"
                            "function script.Killed(recentDamage, maxHealth)\n"
                            "  Explode(turret, SFX.FALL)\n"
                            "  Sleep(330)\n"
                            "  if recentDamage / maxHealth > 0.4 then return 3 end\n"
                            "  return 1\n"
                            "end\n";

} // namespace

// The game-script player: the game's clock, the unit's actions as the game's callins, death
// with the pieces thrown away, for Lua and COB scripts alike.
class TestGamePlayer : public QObject
{
    Q_OBJECT

    QTemporaryDir game;
    Mesh* root = nullptr;
    GamePlayer player;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = game.filePath(QStringLiteral("scripts/") + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    void open(const QString& script)
    {
        buildUnit(root);
        QString error;
        QVERIFY2(player.open(script, game.filePath("objects3d/unit.s3o"), UnitFacts(), root, error),
                 qPrintable(error));
    }

    bool allHidden() const
    {
        for (const Mesh* part : root->getTree())
            if (!(part->scriptFlags & PIECE_HIDDEN))
                return false;
        return true;
    }

private slots:
    void initTestCase() { root = Mesh::instance(); }
    void cleanupTestCase() { player.close(root); }

    // Killed sleeps before it returns: the unit stays until then, then only the thrown piece
    // is left, flying up and falling back.
    void deathEndsWhenKilledReturns_data()
    {
        QTest::addColumn<int>("severity");
        QTest::addColumn<double>("wreck");
        QTest::newRow("light") << 10 << 1.0;
        QTest::newRow("severe") << 80 << 3.0;
    }
    void deathEndsWhenKilledReturns()
    {
        QFETCH(int, severity);
        QFETCH(double, wreck);
        open(write("unit.lua", luaUnit));
        player.kill(severity);
        player.stepFrames(5, root);
        QVERIFY(player.killed());
        QVERIFY(!player.wreckLevel());
        QVERIFY(!allHidden());
        player.stepFrames(10, root);
        QCOMPARE(player.wreckLevel().value_or(-1), wreck);
        QVERIFY(allHidden());

        QCOMPARE(int(player.debris().size()), 1);
        QCOMPARE(player.debris()[0].part, 1);
        const float risen = player.debris()[0].frame.at(1, 3);
        QVERIFY(risen > 1.0f);
        player.stepFrames(60, root);
        QVERIFY(player.debris()[0].frame.at(1, 3) < risen);
        player.stepFrames(GamePlayer::FRAMES_PER_SECOND * 5, root);
        QVERIFY(player.debris().empty());
    }

    // The aim is sent again every half second while held, with the heading the script takes
    // (the script turns the turret about x by a hundredth of a radian for each aim).
    void aimRepeatsWhileHeld()
    {
        open(write("unit.lua", luaUnit));
        const auto aims = [this] {
            return int(std::lround(root->child->axis[0].angle * M_PI / 180.0 / 0.01));
        };
        player.aim(30, 0);
        player.stepFrames(3 * GamePlayer::AIM_REPEAT_FRAMES, root);
        QVERIFY(std::fabs(root->child->axis[1].angle - 30.0f) < 1e-3f);
        QCOMPARE(aims(), 4);
        player.stopAiming();
        player.stepFrames(3 * GamePlayer::AIM_REPEAT_FRAMES, root);
        QCOMPARE(aims(), 4);
    }

    // Frames fall due by the clock at the chosen speed; a stall is not made up in one burst.
    void framesFollowTheClock()
    {
        open(write("unit.lua", luaUnit));
        player.setSpeed(0.5);
        QCOMPARE(player.advance(1.0, root), 15);
        QCOMPARE(player.advance(0.02, root), 0);
        QCOMPARE(player.advance(0.05, root), 1);
        player.setSpeed(1.0);
        QVERIFY(player.advance(10.0, root) <= 15);
        QCOMPARE(player.advance(0.0, root), 0);
        player.setSpeed(1.0);
    }

    // A COB Killed that sleeps returns its wreck level as the frames run too.
    void cobDeathReturnsLater()
    {
        using namespace Cob;
        const QByteArray cob =
            file({{"Killed", {PUSH_CONSTANT, 500, SLEEP, PUSH_CONSTANT, 2, RETURN}}}, {"base"});
        open(write("unit.cob", cob));
        player.kill(50);
        QVERIFY(!player.wreckLevel());
        player.stepFrames(20, root);
        QCOMPARE(player.wreckLevel().value_or(-1), 2.0);
        QVERIFY(allHidden());
    }

    // A script that cannot be read leaves the player closed, with the reason.
    void unreadableScriptIsRefused()
    {
        buildUnit(root);
        QString error;
        QVERIFY(!player.open(write("broken.cob", "not a script"),
                             game.filePath("objects3d/unit.s3o"), UnitFacts(), root, error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!player.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestGamePlayer)
#include "tst_gameplayer.moc"
