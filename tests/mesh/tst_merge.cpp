/*
 * Checks two ways of gathering parts into one mesh: mergeTree, which builds a new mesh and leaves
 * the tree as it was, and mergeParts, which merges a selection into its first entry and deletes
 * the others. Small trees are built by hand with telling x values, so a merged vertex shows which
 * part it came from and which offsets were added. Several tests work on the shared
 * Mesh::instance(), which is cleared after each test; the others own their tree and free it
 * themselves.
 */
#include "mesh/memorygpu.h"
#include "mesh/mesh.h"

#include <QPointer>
#include <QTest>

#include <memory>

// Gathering parts into one: the whole model, or a selection of siblings.
class TestMerge : public QObject
{
    Q_OBJECT

    // A part holding one triangle whose corners all sit at (marker, 0, 0).
    static Mesh* part(const char* name, Vec3 pos, float marker)
    {
        auto* m = new Mesh;
        m->name = QLatin1String(name);
        m->pos = pos;
        // The corners share x = marker but differ in y and z, so the triangle has an area. No
        // normals are set, which lets the tests see that merging supplies them.
        m->vertex = {{marker, 0, 0}, {marker, 0, 1}, {marker, 1, 0}};
        m->tcoord = {marker, 0, marker, 1, marker, 2};
        m->index = {0, 1, 2};
        return m;
    }

    // Follows next only, so the list holds one level of the tree and no children.
    static QStringList names(Mesh* first)
    {
        QStringList list;
        for (Mesh* p = first; p; p = p->next)
            list << p->name;
        return list;
    }

private slots:
    // Qt Test runs this after each test function and data row, so parts left under the shared root
    // do not reach the next one.
    void cleanup() { Mesh::instance()->clearModel(); }

    // Each vertex must end up in the frame of the whole model: moved by its own part and the
    // parents above it, but not by siblings. The grandchild's first corner is x = 30 + 1, y = 0 +
    // 2, z = 0 + 1, giving (31, 2, 1).
    void mergeAllFrames()
    {
        //  root(1,0,0) ---------- sibling(0,0,5)
        //    |                      |
        //  child(0,2,0)           nephew(0,1,0)
        //    |
        //  grandchild(0,0,1)
        Mesh* root = part("root", {1, 0, 0}, 10);
        root->child = part("child", {0, 2, 0}, 20);
        root->child->child = part("grandchild", {0, 0, 1}, 30);
        root->next = part("sibling", {0, 0, 5}, 40);
        root->next->child = part("nephew", {0, 1, 0}, 50);
        root->flag = 0x9D;
        root->tex = {7};

        Mesh* merged = root->mergeTree();

        QCOMPARE(merged->name, QString("root"));
        QCOMPARE(merged->flag, 0x9Du);
        QCOMPARE(merged->pos, Vec3());
        QVERIFY(!merged->child && !merged->next);
        QVERIFY(merged->tex.empty());
        // The source parts do have texture coordinates; mergeTree drops them together with the
        // textures.
        QVERIFY(merged->tcoord.empty());
        QCOMPARE(merged->normal.size(), merged->vertex.size());
        // A part, the rest of its chain, then the chain's subtrees from the last part back.
        const Vec3 expected[] = {{11, 0, 0}, {40, 0, 5}, {50, 1, 5}, {21, 2, 0}, {31, 2, 1}};
        QCOMPARE(merged->vertex.size(), size_t(15));
        for (int p = 0; p < 5; ++p)
            QCOMPARE(merged->vertex[3 * p], expected[p]);
        // The indices of each part are shifted by the vertices placed before it, so five triangles
        // of 0, 1, 2 become one run from 0 to 14.
        for (size_t i = 0; i < merged->index.size(); ++i)
            QCOMPARE(merged->index[i], uint32_t(i));
        QCOMPARE(root->tex, std::vector<uint32_t>{7}); // the model itself is left as it was
        // 7 is a made-up texture id, so it is taken out before the part is destroyed.
        root->tex.clear();
        delete merged;
        delete root;
    }

    // B's contents move into A's frame, here by (2, 0, 0) - (0, 0, 0). Its corner at x = 3 lands
    // at 5, and its first child goes from (1, 1, 1) to (3, 1, 1).
    void mergeSelectionFrames()
    {
        Mesh* root = Mesh::instance();
        root->name = "top";
        root->child = part("A", {0, 0, 0}, 1);
        Mesh* a = root->child;
        a->child = part("A's child", {0, 0, 0}, 0);
        a->next = part("between", {0, 0, 0}, 0);
        a->next->next = part("B", {2, 0, 0}, 3);
        Mesh* b = a->next->next;
        b->child = part("B's child", {1, 1, 1}, 0);
        b->child->next = part("B's second child", {0, 0, 0}, 0);
        QPointer<Mesh> bObject = b;

        QCOMPARE(Mesh::mergeParts({a, b}), a);

        // The QPointer turns null when its object is deleted, which proves that B was freed and
        // not just unlinked. Its children survive because they were handed to A first.
        QVERIFY(!bObject);
        QCOMPARE(names(root->child), (QStringList{"A", "between"}));
        QCOMPARE(names(a->child), (QStringList{"A's child", "B's child", "B's second child"}));
        QCOMPARE(a->child->next->pos, Vec3(3, 1, 1));
        QCOMPARE(a->vertex.size(), size_t(6));
        QCOMPARE(a->vertex[3], Vec3(5, 0, 0));
        QCOMPARE(a->index, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
        // A's three vertices use entries 0 to 5, so entry 6 is the first coordinate of B.
        QCOMPARE(a->tcoord[6], 3.0f);
        QCOMPARE(a->normal.size(), size_t(6));
    }

    // The first entry of the selection receives the geometry even when it comes later in the
    // chain. As the part merged away was the model's root, the receiver must also become the new
    // instance.
    void mergeIntoALaterPartTakesTheRootsPlace()
    {
        Mesh* oldRoot = Mesh::instance();
        oldRoot->name = "first";
        oldRoot->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        oldRoot->index = {0, 1, 2};
        oldRoot->pos = {4, 0, 0};
        oldRoot->next = part("second", {1, 0, 0}, 0);
        Mesh* second = oldRoot->next;
        second->next = part("third", {0, 0, 0}, 0);
        oldRoot->computeInfo();

        QCOMPARE(Mesh::mergeParts({second, oldRoot}), second);

        QCOMPARE(Mesh::instance(), second);
        QCOMPARE(names(Mesh::instance()), (QStringList{"second", "third"}));
        QCOMPARE(second->vertex[4], Vec3(4, 0, 0)); // (1, 0, 0) + (4 - 1, 0, 0)
        // The old root had no texture coordinates, yet the array must cover its vertices too: 2 x
        // 6 = 12.
        QCOMPARE(second->tcoord.size(), size_t(12));
        Mesh::instance()->computeInfo();
        QCOMPARE(Mesh::instance()->nbSubObj, 2);
        // The instance must be let go before the part is deleted, or cleanup() would use a
        // dangling pointer.
        Mesh::setInstance(nullptr);
        delete second;
    }

    // The chain is long enough to exhaust the stack if merging recursed once per sibling.
    // mergeTree leaves the chain intact, so the same parts then serve for mergeParts.
    void longChainsMerge()
    {
        const int count = 100000;
        Mesh* root = Mesh::instance();
        root->vertex = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
        root->index = {0, 1, 2};
        QList<Mesh*> selection{root};
        Mesh* last = root;
        for (int i = 1; i < count; ++i) {
            last = last->next = part("p", {float(i), 0, 0}, 0);
            selection << last;
        }
        std::unique_ptr<Mesh> merged(root->mergeTree());
        QCOMPARE(merged->vertex.size(), size_t(3 * count));
        QCOMPARE(merged->vertex[3 * (count - 1)], Vec3(count - 1, 0, 0));

        QCOMPARE(Mesh::mergeParts(selection), root);
        QVERIFY(!root->next);
        QCOMPARE(root->vertex.size(), size_t(3 * count));
        QCOMPARE(root->vertex[3], Vec3(count - 1, 0, 0)); // the last part is merged first
    }

    void emptySelection() { QVERIFY(!Mesh::mergeParts({})); }

    void parentLookup_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("parent");
        // root(0) -> C(1) -> G(2), G2(3); C2(4) after C; T(5) after the root
        QTest::newRow("root") << 0 << -1;
        QTest::newRow("child") << 1 << 0;
        QTest::newRow("grandchild") << 2 << 1;
        QTest::newRow("second grandchild") << 3 << 1;
        QTest::newRow("second child") << 4 << 0;
        QTest::newRow("top-level sibling") << 5 << -1;
        QTest::newRow("no such part") << 6 << -2;
        QTest::newRow("negative") << -1 << -2;
    }
    // computeInfo() must run first, since it hands out the ids: a part, then its children, then
    // its next sibling. The result is -1 for a top-level part and -2 for an id that does not
    // exist.
    void parentLookup()
    {
        QFETCH(int, id);
        QFETCH(int, parent);
        Mesh root;
        root.child = part("C", {}, 0);
        root.child->child = part("G", {}, 0);
        root.child->child->next = part("G2", {}, 0);
        root.child->next = part("C2", {}, 0);
        root.next = part("T", {}, 0);
        root.computeInfo();
        QCOMPARE(root.getParentID(id), parent);
    }
};

QTEST_GUILESS_MAIN(TestMerge)
#include "tst_merge.moc"
