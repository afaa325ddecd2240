#include "mesh/mesh.h"
#include "mesh/reparent.h"
#include "mesh/walk.h"

#include <QRegularExpression>
#include <QTest>

#include <map>

namespace {

// The model used by most cases, IDs in brackets, positions relative to the parent:
//
//   hull [0] (1,0,0)
//   +- turret [1] (0,2,0)
//   |  +- barrel [2] (0,0,3)
//   +- wing [3] (4,0,0)
//   flag [4] (0,0,-1)          (a second top-level part)
Mesh* buildModel()
{
    auto part = [](const char* name, Vec3 pos) {
        auto* p = new Mesh;
        p->name = QString::fromLatin1(name);
        p->pos = pos;
        return p;
    };
    Mesh* hull = part("hull", {1, 0, 0});
    hull->child = part("turret", {0, 2, 0});
    hull->child->child = part("barrel", {0, 0, 3});
    hull->child->next = part("wing", {4, 0, 0});
    hull->next = part("flag", {0, 0, -1});
    hull->computeInfo();
    return hull;
}

// The tree as text: "name(children) sibling", e.g. "hull(turret(barrel) wing) flag".
QString structure(Mesh* first)
{
    QStringList parts;
    for (Mesh* p = first; p; p = p->next)
        parts << (p->child ? p->name + '(' + structure(p->child) + ')' : p->name);
    return parts.join(' ');
}

// Every part's name, ID, relative and model position: what a refused arrangement must keep.
QString fullState(Mesh* root)
{
    QStringList lines{structure(root)};
    forEachPart(root, [&](Mesh* p) {
        const Vec3 m = root->getPosition(p->ID);
        lines << QStringLiteral("%1 #%2 (%3 %4 %5) at (%6 %7 %8)")
                     .arg(p->name)
                     .arg(p->ID)
                     .arg(p->pos.x)
                     .arg(p->pos.y)
                     .arg(p->pos.z)
                     .arg(m.x)
                     .arg(m.y)
                     .arg(m.z);
    });
    return lines.join('\n');
}

std::map<QString, Vec3> modelPositions(Mesh* root)
{
    std::map<QString, Vec3> placed;
    forEachPart(root, [&](Mesh* p) { placed[p->name] = root->getPosition(p->ID); });
    return placed;
}

// "turret<wing flag" names each part, "<parent" giving its new parent: turret under wing, flag
// at the top level. Names are looked up in `root`.
std::vector<PartPlacement> byNames(Mesh* root, const QString& arrangement)
{
    std::vector<PartPlacement> placements;
    for (const QString& entry : arrangement.split(' ', Qt::SkipEmptyParts)) {
        const QStringList names = entry.split('<');
        const int parent = names.size() > 1 ? root->getPieceByName(names[1])->ID : -1;
        placements.push_back({root->getPieceByName(names[0])->ID, parent});
    }
    return placements;
}

// "2:1 0:-1" gives part 2 the parent 1 and puts part 0 at the top level.
std::vector<PartPlacement> byIds(const QString& arrangement)
{
    std::vector<PartPlacement> placements;
    for (const QString& entry : arrangement.split(' ', Qt::SkipEmptyParts)) {
        const QStringList ids = entry.split(':');
        placements.push_back({ids[0].toInt(), ids[1].toInt()});
    }
    return placements;
}

} // namespace

class TestReparent : public QObject
{
    Q_OBJECT

private slots:
    void partsKeepTheirPlaceInModelSpace_data()
    {
        QTest::addColumn<QString>("arrangement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("onto another part") << "hull flag turret<hull wing<hull barrel<wing"
                                           << "hull(turret wing(barrel)) flag";
        QTest::newRow("child to the top before the root")
            << "turret hull flag wing<hull barrel<turret"
            << "turret(barrel) hull(wing) flag";
        QTest::newRow("root below its own child")
            << "turret flag barrel<turret hull<barrel wing<hull"
            << "turret(barrel(hull(wing))) flag";
        QTest::newRow("siblings reordered") << "flag hull wing<hull turret<hull barrel<turret"
                                            << "flag hull(wing turret(barrel))";
        QTest::newRow("all at the top") << "barrel wing turret hull flag"
                                        << "barrel wing turret hull flag";
        QTest::newRow("unchanged") << "hull flag turret<hull wing<hull barrel<turret"
                                   << "hull(turret(barrel) wing) flag";
    }
    void partsKeepTheirPlaceInModelSpace()
    {
        QFETCH(QString, arrangement);
        QFETCH(QString, expected);
        Mesh* root = buildModel();
        const std::map<QString, Vec3> before = modelPositions(root);

        Mesh* newRoot = reparentParts(root, byNames(root, arrangement));
        QVERIFY(newRoot);
        QCOMPARE(structure(newRoot), expected);
        QCOMPARE(newRoot->name, expected.section(QRegularExpression("[ (]"), 0, 0));
        const std::map<QString, Vec3> after = modelPositions(newRoot);
        for (const auto& [name, position] : before)
            QVERIFY2(after.at(name) == position, qPrintable(name));

        // Numbered again depth-first from the new root.
        int expectedId = 0;
        forEachPart(newRoot, [&](Mesh* p) { QCOMPARE(p->ID, expectedId++); });
        QCOMPARE(newRoot->nbSubObj, 5);
        delete newRoot;
    }

    void positionsBecomeRelativeToTheNewParent()
    {
        Mesh* root = buildModel();
        Mesh* newRoot =
            reparentParts(root, byNames(root, "hull flag turret<hull wing<hull barrel<wing"));
        Mesh* wing = newRoot->getPieceByName("wing");
        Mesh* barrel = newRoot->getPieceByName("barrel");
        QCOMPARE(wing->child, barrel);
        // barrel was at (1,2,3) in the model and wing is at (5,0,0).
        QCOMPARE(barrel->pos, Vec3(-4, 2, 3));
        // The parts have no vertices: the wing's sphere now just reaches its new child.
        QCOMPARE(wing->radius, barrel->pos.norm());
        delete newRoot;
    }

    void refusedArrangementsChangeNothing_data()
    {
        QTest::addColumn<QString>("arrangement");
        const QString fine = "0:-1 4:-1 1:0 3:0 2:1";
        QTest::newRow("empty") << "";
        QTest::newRow("a part missing") << "0:-1 4:-1 1:0 3:0";
        QTest::newRow("a part twice") << fine + " 2:3";
        QTest::newRow("an unknown part") << "0:-1 4:-1 1:0 3:0 5:1";
        QTest::newRow("a negative part") << "0:-1 4:-1 1:0 3:0 -1:1";
        QTest::newRow("an unknown parent") << "0:-1 4:-1 1:0 3:0 2:7";
        QTest::newRow("a parent below -1") << "0:-1 4:-2 1:0 3:0 2:1";
        QTest::newRow("its own parent") << "0:-1 4:-1 1:0 3:0 2:2";
        QTest::newRow("below its own child") << "0:-1 4:-1 1:2 3:0 2:1";
        QTest::newRow("nothing at the top") << "0:4 4:0 1:0 3:0 2:1";
    }
    void refusedArrangementsChangeNothing()
    {
        QFETCH(QString, arrangement);
        Mesh* root = buildModel();
        const QString before = fullState(root);
        QVERIFY(!reparentParts(root, byIds(arrangement)));
        QCOMPARE(fullState(root), before);
        delete root;
    }

    void modelWithStaleIdsIsRefused()
    {
        Mesh* root = buildModel();
        root->getPieceByName("wing")->ID = 1; // added or moved without renumbering
        const QString before = fullState(root);
        QVERIFY(!reparentParts(root, byIds("0:-1 4:-1 1:0 3:0 2:1")));
        QCOMPARE(fullState(root), before);
        delete root;
    }

    void deepChainsAreRearrangedWithoutRecursion()
    {
        // A chain of 100,000 parts, each the child of the previous one and one unit further.
        constexpr int count = 100000;
        auto* root = new Mesh;
        root->pos = Vec3(1, 0, 0);
        Mesh* last = root;
        for (int i = 1; i < count; ++i) {
            last->child = new Mesh;
            last = last->child;
            last->pos = Vec3(1, 0, 0);
        }
        root->computeInfo();

        // Flattened to the top level, deepest first.
        std::vector<PartPlacement> flat;
        for (int id = count - 1; id >= 0; --id)
            flat.push_back({id, -1});
        Mesh* newRoot = reparentParts(root, flat);
        QCOMPARE(newRoot, last);
        QCOMPARE(newRoot->pos, Vec3(float(count), 0, 0));
        QVERIFY(!newRoot->child);
        QCOMPARE(newRoot->nbSubObj, count);

        // And back into one chain, now the other way round.
        std::vector<PartPlacement> chain{{0, -1}};
        for (int id = 1; id < count; ++id)
            chain.push_back({id, id - 1});
        Mesh* again = reparentParts(newRoot, chain);
        QCOMPARE(again, last);
        QCOMPARE(again->getPosition(count - 1), Vec3(1, 0, 0));
        QCOMPARE(again->child->pos, Vec3(-1, 0, 0));
        delete again;
    }
};

QTEST_GUILESS_MAIN(TestReparent)
#include "tst_reparent.moc"
