/*
 * Builds part trees by hand, runs tree operations on them and compares the outcome with values
 * worked out in the table rows or the test body. A slot whose name ends in _data fills the table
 * that QtTest feeds, row by row, to the slot of the same name without that ending. IDs and counts
 * come from computeInfo(), so the tests call it once the parts are linked and before they use an
 * ID, and again after a deletion before they read a count. Trees belong to a single test, except
 * in the two tests that work on the shared Mesh::instance() and empty it first.
 */
#include "mesh/memorygpu.h"
#include "mesh/mesh.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// QFETCH and addColumn carry their values in a QVariant, which needs the type registered as a
// metatype.
Q_DECLARE_METATYPE(AxisAnimation)

using PartChange = void (*)(Mesh&);
// A plain function pointer fits in a table column; lambdas convert to it as long as they capture
// nothing.
Q_DECLARE_METATYPE(PartChange)

// Operations on the part tree: numbering, lookups, sizes, triangles, deletion and the script
// animation step.
class TestTree : public QObject
{
    Q_OBJECT

    static Mesh* named(const char* name, Vec3 pos = {})
    {
        // Allocated on the heap because the part is linked into a tree: the tests delete just the
        // root, or hand the part to deleteMesh() or clearModel().
        auto* part = new Mesh;
        part->name = QLatin1String(name);
        part->pos = pos;
        return part;
    }

    // root -> A -> B, and C after root:
    //   root(0)  C(3)
    //    |
    //    A(1)
    //    |
    //    B(2)
    static Mesh* smallModel()
    {
        Mesh* root = named("root", {1, 0, 0});
        root->child = named("A", {0, 2, 0});
        root->child->child = named("B", {0, 0, 3});
        root->next = named("C", {5, 0, 0});
        // Gives the parts the IDs drawn above; without it getMesh(), getPosition() and
        // deleteMesh() would have no numbering to go by.
        root->computeInfo();
        return root;
    }

    // The cast is unchecked, so the current Gpu has to be a MemoryGpu: its counters and stored
    // images are what the deletion tests read.
    static MemoryGpu* gpu() { return static_cast<MemoryGpu*>(Gpu::current()); }

private slots:
    void numbering_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        // The root's count covers the whole model, its sibling C included (4), while A counts
        // itself and B (2) and C counts itself alone (1).
        QTest::addColumn<int>("nbSubObj");
        QTest::newRow("root") << 0 << "root" << 4;
        QTest::newRow("child") << 1 << "A" << 2;
        QTest::newRow("grandchild") << 2 << "B" << 1;
        QTest::newRow("sibling") << 3 << "C" << 1;
        QTest::newRow("past the last part") << 4 << "" << 0;
        QTest::newRow("far past") << 1000 << "" << 0;
        QTest::newRow("none") << -1 << "" << 0;
    }
    void numbering()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(int, nbSubObj);
        Mesh* root = smallModel();
        Mesh* found = root->getMesh(id);
        // An empty name marks the rows whose ID belongs to no part: getMesh() has to return null
        // for these, negative IDs included.
        if (name.isEmpty()) {
            QVERIFY(!found);
        } else {
            // QVERIFY leaves the test on failure, so the lines below never follow a null pointer.
            QVERIFY(found);
            QCOMPARE(found->name, name);
            QCOMPARE(found->ID, id);
            QCOMPARE(found->nbSubObj, nbSubObj);
        }
        delete root;
    }

    void positionsAddUpAlongThePath()
    {
        Mesh* root = smallModel();
        // B adds up root, A and itself: (1,0,0) + (0,2,0) + (0,0,3). C is a sibling of the root,
        // not its child, so the root's offset does not enter its position.
        QCOMPARE(root->getPosition(2), Vec3(1, 2, 3));
        QCOMPARE(root->getPosition(3), Vec3(5, 0, 0));
        QCOMPARE(root->getTree().size(), 4);
        // The part is called "B": the lookup by name ignores case.
        QCOMPARE(root->getPieceByName("b"), root->child->child);
        // C has ID 3, so a script index of 7 shows that this lookup does not go by ID.
        root->next->scriptIndex = 7;
        QCOMPARE(root->getPieceByScriptIndex(7), root->next);
        QVERIFY(!root->getPieceByName("nobody"));
        delete root;
    }

    void radiusOfChildren()
    {
        Mesh part;
        part.child = named("near", {3, 4, 0});
        part.child->vertex = {{1, 0, 0}};
        part.child->next = named("far", {0, 0, 2});
        part.child->next->vertex = {{0, -5, 0}, {0, 3, 0}};
        part.computeSize();
        // A radius is measured from the part's own origin, so the offset (3,4,0) plays no part
        // here.
        QCOMPARE(part.child->radius, 1.0f);
        // The farther of the two vertices decides: 5 rather than 3.
        QCOMPARE(part.child->next->radius, 5.0f);
        // A child reaches as far as its offset plus its radius: near gives 5 + 1 = 6, far gives 2
        // + 5 = 7, and the larger wins.
        QCOMPARE(part.radius, 7.0f);
        QCOMPARE(part.squaredRadius, 49.0f);
    }

    // A strip is drawn with every other triangle turned: its triangles keep that winding.
    void toTrianglesOfAStrip_data()
    {
        QTest::addColumn<std::vector<uint32_t>>("strip");
        QTest::addColumn<std::vector<uint32_t>>("corners");
        // Five entries give three triangles; the middle one, entries 1 2 3, comes out as 2 1 3 to
        // keep its winding.
        QTest::newRow("five entries") << std::vector<uint32_t>{0, 1, 2, 3, 4}
                                      << std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 2, 3, 4};
        // The three triples that contain the restart value vanish, which leaves 0 1 2 and 2 3 4.
        QTest::newRow("restart leaves out its triangles")
            << std::vector<uint32_t>{0, 1, 2, MESH_RESTART, 2, 3, 4}
            << std::vector<uint32_t>{0, 1, 2, 2, 3, 4};
        QTest::newRow("too short") << std::vector<uint32_t>{0, 1} << std::vector<uint32_t>{};
    }
    void toTrianglesOfAStrip()
    {
        QFETCH(std::vector<uint32_t>, strip);
        QFETCH(std::vector<uint32_t>, corners);
        Mesh part;
        // 0---2---4
        //  \ / \ /
        //   1---3     a zig-zag in the plane z = 0
        part.vertex = {{0, 1, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 1, 0}};
        // Both x and u of vertex n equal n, so each corner of the result tells which vertex it was
        // copied from.
        part.tcoord = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
        part.index = strip;
        part.type = MESH_TRIANGLE_STRIP;
        part.toTriangles();
        QCOMPARE(part.type, MESH_TRIANGLES);
        QCOMPARE(part.vertex.size(), corners.size());
        QCOMPARE(part.tcoord.size(), 2 * corners.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            // Each corner gets a vertex of its own, so the index just counts up.
            QCOMPARE(part.index[i], uint32_t(i));
            QCOMPARE(part.vertex[i].x, float(corners[i]));
            QCOMPARE(part.tcoord[2 * i], float(corners[i]));
            // Every triangle faces the same way, so no normal cancels out.
            QCOMPARE(part.normal[i], Vec3(0, 0, 1));
        }
    }

    void animationStep_data()
    {
        QTest::addColumn<AxisAnimation>("start");
        QTest::addColumn<QList<float>>("positions");
        QTest::addColumn<QList<float>>("angles");
        AxisAnimation move;
        move.moveDistance = 10;
        move.moveSpeed = 3;
        // Steps last one second, so the speed is the change per step. The fourth step would reach
        // 12 and is cut to 10; the fifth must not move any more.
        QTest::newRow("move lands on its target")
            << move << QList<float>{3, 6, 9, 10, 10} << QList<float>{0, 0, 0, 0, 0};
        move.moveDistance = -4;
        move.moveSpeed = -3;
        // Distance and speed carry the same sign. The second step would reach -6 and stops at -4.
        QTest::newRow("move backwards")
            << move << QList<float>{-3, -4, -4} << QList<float>{0, 0, 0};
        AxisAnimation turn;
        turn.rotAngle = 90;
        turn.rotSpeed = 100;
        QTest::newRow("turn lands on its target")
            << turn << QList<float>{0, 0} << QList<float>{90, 90};
        AxisAnimation spin;
        spin.rotLimit = false;
        spin.rotSpeed = 100;
        // The angle is brought into range before the turn is added, not after: 200 is left as it
        // is, then becomes -160 and, with 100 added, -60.
        QTest::newRow("spin wraps before the next turn")
            << spin << QList<float>{0, 0, 0} << QList<float>{100, 200, -60};
        AxisAnimation far;
        far.rotLimit = false;
        far.rotSpeed = 1;
        far.angle = 1e30f;
        // At 1e30 a float cannot hold the difference that one degree makes, so the angle has to be
        // reduced before the 1 is added.
        QTest::newRow("a huge angle is brought near")
            << far << QList<float>{0} << QList<float>{121}; // 1e30 is 120 modulo 360
    }
    void animationStep()
    {
        QFETCH(AxisAnimation, start);
        QFETCH(QList<float>, positions);
        QFETCH(QList<float>, angles);
        Mesh root;
        root.child = new Mesh;
        // The animated axis sits on a child while animate() is called on the root, so the step
        // also has to reach the parts below.
        root.child->axis[2] = start;
        for (int step = 0; step < positions.size(); ++step) {
            root.animate(1.0f);
            QCOMPARE(root.child->axis[2].pos, positions[step]);
            QCOMPARE(root.child->axis[2].angle, angles[step]);
        }
    }

    // Landing has to clear the speed and the angle left to turn, not just stop at the right angle,
    // since animationStep() looks at positions and angles alone.
    void turnStopsWithItsSpeed()
    {
        Mesh part;
        part.axis[0].rotAngle = 90;
        part.axis[0].rotSpeed = 100;
        part.animate(1.0f);
        QCOMPARE(part.axis[0].angle, 90.0f);
        QCOMPARE(part.axis[0].rotSpeed, 0.0f);
        QCOMPARE(part.axis[0].rotAngle, 0.0f);
    }

    void explosionGravity_data()
    {
        QTest::addColumn<float>("dt");
        QTest::newRow("long steps") << 0.5f;
        QTest::newRow("short steps") << 0.01f;
    }
    void explosionGravity()
    {
        QFETCH(float, dt);
        Mesh part;
        part.scriptFlags = PIECE_EXPLODING;
        part.explodeFlags = 0x04;
        part.explodeTime = 1.0f;
        // Gravity acts on axis 1; this speed along axis 0 has to come through unchanged.
        part.axis[0].moveSpeed = 2.0f;
        part.axis[1].moveDistance = 5.0f; // no target while exploding
        float expectedY = 0.0f, speed = 0.0f;
        for (int i = 0; i < 3; ++i) {
            part.animate(dt);
            // Each call takes 9.8 off the speed whatever dt is, and dt scales just the distance.
            // The speed changes first: with dt = 0.5 the height goes to -4.9, -14.7 and -29.4.
            speed -= 9.8f;
            expectedY += speed * dt;
        }
        // Subtracted one step at a time, so that the float rounding follows the same path as three
        // calls.
        QCOMPARE(part.axis[1].moveSpeed, ((0.0f - 9.8f) - 9.8f) - 9.8f);
        QCOMPARE(part.axis[1].pos, expectedY);
        QCOMPARE(part.axis[1].moveDistance, 5.0f);
        QCOMPARE(part.axis[0].moveSpeed, 2.0f);
        // A loose bound: three calls have to take at least two steps off the time.
        QVERIFY(part.explodeTime <= 1.0f - 2 * dt);
    }

    // Only a root with the construction defaults is an empty model: what the user made of it
    // (Create > Empty names it, a rename, children, a move, a surface) makes it a part.
    void emptyModel_data()
    {
        QTest::addColumn<PartChange>("change");
        QTest::addColumn<bool>("empty");
        // The table stores exactly the column's type, hence the cast of each lambda. This row
        // changes nothing; each of the others makes a single change to a fresh Mesh, and that one
        // change must be enough.
        QTest::newRow("as New leaves it") << PartChange([](Mesh&) {}) << true;
        QTest::newRow("named") << PartChange([](Mesh& m) { m.name = "empty"; }) << false;
        QTest::newRow("with a child") << PartChange([](Mesh& m) { m.child = new Mesh; }) << false;
        QTest::newRow("moved") << PartChange([](Mesh& m) { m.pos = Vec3(0, 1, 0); }) << false;
        QTest::newRow("a surface")
            << PartChange([](Mesh& m) { m.flag |= SURFACE_BLENDED; }) << false;
        QTest::newRow("a default animation")
            << PartChange([](Mesh& m) { m.animFlags = ANIM_ROTATION; }) << false;
        QTest::newRow("a program")
            << PartChange([](Mesh& m) { m.vertexProgram = "void main() {}"; }) << false;
        QTest::newRow("a vertex") << PartChange([](Mesh& m) { m.vertex = {{0, 0, 0}}; }) << false;
    }

    void emptyModel()
    {
        QFETCH(PartChange, change);
        QFETCH(bool, empty);
        Mesh root;
        change(root);
        QCOMPARE(root.isEmptyModel(), empty);
    }

    void deletingTheRootWithASibling()
    {
        // This object is shared with the test below, so it is emptied here to drop whatever an
        // earlier test left, and again at the end.
        Mesh* root = Mesh::instance();
        root->clearModel();
        root->name = "A";
        // The 2 x 2 picture here and the 4 x 4 one of B let the width tell which texture survived.
        root->tex = {gpu()->createTexture(QImage(2, 2, QImage::Format_ARGB32))};
        root->child = named("A child");
        // A QPointer turns null when its object is destroyed, so it can be asked after the
        // deletion, when a plain pointer would dangle.
        QPointer<Mesh> aChild = root->child;
        root->animFlags = ANIM_TRANSLATION;
        root->translate0 = Vec3(9, 0, 0);
        Mesh* b = named("B", {2, 0, 0});
        b->vertex = {{1, 1, 1}};
        b->animFlags = ANIM_ROTATION | ANIM_ROTATION_PERIODIC;
        b->angle0 = Vec3(0, 45, 0);
        b->angleW = 3;
        b->scriptIndex = 2;
        b->tex = {gpu()->createTexture(QImage(4, 4, QImage::Format_ARGB32))};
        b->child = named("B child");
        b->next = named("D");
        root->next = b;
        QPointer<Mesh> bObject = b;
        // Read now because the object b is gone after the deletion.
        const uint32_t bTexture = b->tex[0];
        const int texturesBefore = gpu()->textureCount();
        root->computeInfo();

        // The root object itself has to stay, as instance() keeps returning it. The next sibling's
        // contents, child and followers therefore move into it, and the emptied object b is
        // destroyed together with A's child.
        root->deleteMesh(0);
        root->computeInfo();

        QCOMPARE(Mesh::instance(), root);
        QVERIFY(!aChild);
        QVERIFY(!bObject);
        QCOMPARE(root->name, QString("B"));
        QCOMPARE(root->pos, Vec3(2, 0, 0));
        QCOMPARE(root->vertex.size(), size_t(1));
        QCOMPARE(root->child->name, QString("B child"));
        QCOMPARE(root->next->name, QString("D"));
        QCOMPARE(root->tex, std::vector<uint32_t>{bTexture});
        // B keeps its own default animation and script place, not A's.
        QCOMPARE(root->animFlags, uint8_t(ANIM_ROTATION | ANIM_ROTATION_PERIODIC));
        QCOMPARE(root->angle0, Vec3(0, 45, 0));
        QCOMPARE(root->angleW, 3.0f);
        QCOMPARE(root->translate0, Vec3());
        QCOMPARE(root->scriptIndex, 2);
        // The root's own texture went; B's lives on in the root.
        QCOMPARE(gpu()->textureCount(), texturesBefore - 1);
        QCOMPARE(gpu()->textureImage(bTexture).width(), 4);
        root->clearModel();
    }

    // Deleting the only top-level part leaves the model as "New" does: a saved empty model
    // has no position, animation or program of a part that is gone.
    void deletingTheLastPartLeavesAnEmptyModel()
    {
        Mesh* root = Mesh::instance();
        root->clearModel();
        root->name = "A";
        root->pos = Vec3(5, 0, 0);
        root->animFlags = ANIM_ROTATION;
        root->angle0 = Vec3(0, 90, 0);
        root->vertexProgram = root->fragmentProgram = "void main() {}";
        // Creates a program on the Gpu, which the count below includes, so its release shows as
        // one less.
        root->shader.loadMemory(root->vertexProgram, root->fragmentProgram);
        root->child = named("A child");
        const int programsBefore = gpu()->programCount();
        root->computeInfo();

        // With no sibling to move up, the root has to fall back to its construction defaults.
        root->deleteMesh(0);

        QCOMPARE(Mesh::instance(), root);
        QVERIFY(root->isEmptyModel());
        QCOMPARE(root->pos, Vec3());
        QCOMPARE(root->animFlags, uint8_t(0));
        QCOMPARE(root->angle0, Vec3());
        QVERIFY(!root->shader.loaded);
        QCOMPARE(gpu()->programCount(), programsBefore - 1);
    }

    void deletingAPartKeepsItsSiblings()
    {
        Mesh* root = smallModel();
        root->child->next = named("A2");
        root->computeInfo();
        // ID 1 is A, and B below it goes too: of root, A, B, A2 and C, three parts remain.
        root->deleteMesh(1);
        root->computeInfo();
        QCOMPARE(root->child->name, QString("A2"));
        QCOMPARE(root->nbSubObj, 3);
        delete root;
    }

    // Whoever listens to loaded() during a clear finds the links already cut.
    void destroyCutsLinksBeforeTellingAnyone()
    {
        Mesh* root = smallModel();
        // Starts as false, so the test also fails if destroy() never emits loaded().
        bool consistent = false;
        // Sender and receiver live in the same thread, so the lambda runs inside destroy(), at the
        // moment of the signal.
        connect(root, &Mesh::loaded, this, [&] { consistent = !root->child && !root->next; });
        root->destroy();
        QVERIFY(consistent);
        QVERIFY(root->name.isEmpty());
        delete root;
    }

    void longChains_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::newRow("siblings") << false;
        QTest::newRow("each the child of the last") << true;
    }
    void longChains()
    {
        QFETCH(bool, nested);
        // Long enough that a walk with one nested call per part could exhaust the stack, whether
        // it follows child or next.
        const int count = 100000;
        auto* first = new Mesh;
        Mesh* last = first;
        for (int i = 1; i < count; ++i) {
            auto* part = new Mesh;
            part->pos = Vec3(1, 0, 0);
            part->vertex = {{0, 1, 0}};
            (nested ? last->child : last->next) = part;
            last = part;
        }
        first->computeInfo();
        QCOMPARE(first->nbSubObj, count);
        QCOMPARE(first->getMesh(count - 1), last);
        QCOMPARE(first->getTree().size(), count);
        // Parts at the top level have no parent, which is reported as -1.
        QCOMPARE(first->getParentID(count - 1), nested ? count - 2 : -1);
        if (nested) {
            QCOMPARE(first->getPosition(count - 1), Vec3(count - 1, 0, 0));
            // The last part has radius 1, and each link above it adds an offset of 1, which gives
            // 100000 at the first. Whole numbers of this size are exact in a float.
            QCOMPARE(first->radius, float(count - 1) + 1.0f);
        }
        // Nothing is compared for these two calls: they just have to get through the whole chain.
        first->animate(0.1f);
        first->resetScriptData();
        // In the nested chain part 50000 takes all parts below it along, leaving 0 to 49999; among
        // siblings it goes alone.
        first->deleteMesh(count / 2);
        first->computeInfo();
        QCOMPARE(first->nbSubObj, nested ? count / 2 : count - 1);
        delete first;
    }
};

// Starts a QCoreApplication without a GUI. The .moc file has to be included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTree)
#include "tst_tree.moc"
