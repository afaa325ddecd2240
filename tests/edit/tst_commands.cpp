/*
 * Runs the editor's commands on a small model, built anew before each test, and checks the parts'
 * tree and the textures left on the GPU. The GPU is installed once, before the first model is
 * built, and removed after the last one is cleared. Parts are named by their number in tree order,
 * counted from 0, so a command that reshapes the tree also renumbers them.
 */
#include "support/modelbuilder.h"

#include "edit/commands.h"
#include "mesh/memorygpu.h"
#include "mesh/mesh.h"
#include "mesh/primitives.h"

#include <QTest>

// The editor's commands on the in-memory GPU, without a display: the texture list commands
// reach the list the part draws with, the tree commands refuse what does not fit the model,
// and new parts join a sharing model.
class TestCommands : public QObject
{
    Q_OBJECT

    MemoryGpu gpu;

    static Mesh* root() { return Mesh::instance(); }
    uint32_t texture(QRgb colour)
    {
        QImage image(4, 2, QImage::Format_ARGB32);
        image.fill(colour);
        // One odd pixel in a corner makes the picture differ from its mirror image; with a plain
        // fill, a flip that did nothing would pass.
        image.setPixel(0, 0, qRgb(1, 2, 3));
        return gpu.createTexture(image);
    }

private slots:
    void initTestCase() { Gpu::install(&gpu); }
    void cleanupTestCase() { Gpu::install(nullptr); }
    // The number after the name is the parent's index, -1 for a top-level part.
    void init() { buildModel({{"hull", -1, {}}, {"turret", 0, {}}, {"flag", -1, {}}}); }
    void cleanup() { root()->clearModel(); }

    void textureListCommands_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("own textures") << false;
        QTest::newRow("shared") << true;
    }

    void textureListCommands()
    {
        QFETCH(bool, shared);
        shareTextures(shared);
        Mesh* turret = root()->child;
        Mesh& owner = textureOwner(*turret);
        QCOMPARE(&owner, shared ? root() : turret);
        const uint32_t red = texture(qRgb(255, 0, 0)), blue = texture(qRgb(0, 0, 255));
        addTexture(*turret, red);
        addTexture(*turret, blue);
        // The layout shows the turret's triangle, also when the root's list is the turret's.
        turret->tcoord = {0, 0, 1, 0, 0, 1};
        addLayoutTexture(*turret, 16, 8);
        QCOMPARE(owner.tex.size(), size_t(3));
        QCOMPARE(gpu.textureWidth(owner.tex[2]), 16);
        // The edge from (0, 0) to (1, 0) runs along the row v = 0 and passes x = 8, half of the
        // width 16, so black is expected there.
        QCOMPARE(gpu.textureImage(owner.tex[2]).mirrored().pixel(8, 0), qRgb(0, 0, 0));
        QVERIFY(shared ? turret->tex.empty() : root()->tex.empty());

        // Red, blue, layout becomes blue, red, layout.
        QVERIFY(moveTexture(*turret, 0, 1));
        QCOMPARE(owner.tex[0], blue);
        // With three textures the last slot is 2, so a move to 3 is refused.
        QVERIFY(!moveTexture(*turret, 2, 3));
        const QImage picture = gpu.textureImage(owner.tex[1]);
        QVERIFY(flipTexture(*turret, 1));
        QCOMPARE(gpu.textureImage(owner.tex[1]), picture.mirrored());
        // The flip put a new texture in slot 1 and the old id died; a dead id has stamp 0, as blue
        // has after its deletion below.
        QCOMPARE(gpu.textureStamp(red), 0u);
        QVERIFY(deleteTexture(*turret, 0));
        QCOMPARE(gpu.textureStamp(blue), 0u);
        QCOMPARE(owner.tex.size(), size_t(2));
        QVERIFY(!deleteTexture(*turret, 2));
        QVERIFY(!flipTexture(*turret, -1));
    }

    // hull(turret) flag: the hull and the flag are siblings, the turret is not theirs.
    void treeCommands()
    {
        QVERIFY(!mergeSiblings({0, 1}));
        QCOMPARE(treeStructure(root()), QStringLiteral("hull(turret) flag"));
        QVERIFY(!mergeSiblings({0, 7}));
        // A number given twice counts once; the merged part keeps the flag's name and takes over
        // the hull's child.
        QVERIFY(mergeSiblings({2, 0, 2}));
        QCOMPARE(treeStructure(root()), QStringLiteral("flag(turret)"));
        QCOMPARE(root()->getMesh(1)->name, QStringLiteral("turret"));
        deletePart(1);
        QCOMPARE(treeStructure(root()), QStringLiteral("flag"));

        buildModel({{"hull", -1, {}}, {"turret", 0, {}}, {"flag", -1, {}}});
        // Each pair is a part and its new parent. Both pairs are valid in themselves, but part 2
        // is left out, so the list is refused.
        QVERIFY(!arrangeParts({{0, -1}, {1, 0}}));
        QVERIFY(arrangeParts({{2, -1}, {0, 2}, {1, 2}}));
        QCOMPARE(treeStructure(root()), QStringLiteral("flag(hull turret)"));
    }

    void newShapesJoinTheSharing()
    {
        shareTextures(true);
        attachShape(root()->child, makeCube(1));
        attachShape(nullptr, makeEmpty());
        for (Mesh* part : root()->getTree())
            QVERIFY(sharesTextures(*part));
        // Three parts from init(), the cube under the turret and the empty part at the top level.
        QCOMPARE(root()->getTree().size(), 5);
        shareTextures(false);
        attachShape(nullptr, makeEmpty());
        // The sixth part comes last in tree order, hence number 5.
        QVERIFY(!sharesTextures(*root()->getMesh(5)));
    }
};

QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
