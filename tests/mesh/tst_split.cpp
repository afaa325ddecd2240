/*
 * Checks splitComponents(), which turns one part into a chain of parts, one for each connected
 * piece. Boxes and loose triangles test the order, the names and what a piece takes over from the
 * part it came from. Random meshes also go through referenceSplit(), a slow version made of plain
 * lists and scans, and both results must agree exactly, down to the vertex order. The "no triangle
 * found" debug lines are compared too: init() zeroes their counter and installs the handler that
 * counts them, and cleanup() removes it.
 */
#include "mesh/memorygpu.h"
#include "mesh/mesh.h"

#include <QLoggingCategory>
#include <QTest>

#include <algorithm>
#include <deque>
#include <list>
#include <random>

namespace {

int noSeedLines = 0;

void countNoSeedLines(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // The whole text has to match, quotes and spaces included, so a change to the logged message
    // leaves the counter at zero. Other messages are dropped here without being printed.
    if (type == QtDebugMsg
        && text
            == QLatin1String("\"error : no triangle found! ( \" \"src\\mesh\" \" l.\" 1955 \")\""))
        ++noSeedLines;
}

// A closed box of 8 vertices and 12 triangles around `centre`.
void addBox(Mesh& m, Vec3 centre)
{
    const auto base = uint32_t(m.vertex.size());
    // Bits 0, 1 and 2 of i choose the side in x, y and z: corner 0 is centre + (-1, -1, -1) and
    // corner 5, binary 101, is centre + (1, -1, 1).
    for (int i = 0; i < 8; ++i)
        m.vertex.push_back(centre + Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    const uint32_t faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},
                                   {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7},
                                   {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : faces)
        for (uint32_t c : f)
            m.index.push_back(base + c);
}

struct Piece
{
    QString name;
    std::vector<Vec3> vertex;
    std::vector<float> tcoord;
    std::vector<uint32_t> index;
};

// The split as its rules read, with plain lists, on a part already in triangles and welded.
std::vector<Piece> referenceSplit(const Mesh& m, int& lines)
{
    const size_t n = m.vertex.size();
    std::vector<std::vector<uint32_t>> adj(n);
    for (size_t k = 0; k + 2 < m.index.size(); k += 3)
        for (int c = 0; c < 3; ++c)
            for (int o = 1; o < 3; ++o) {
                // Each corner lists the other two corners of its triangle once. A triangle that
                // names a vertex twice, such as (1, 1, 0), makes vertex 1 its own neighbour.
                auto& list = adj[m.index[k + c]];
                const uint32_t other = m.index[k + (c + o) % 3];
                if (std::find(list.begin(), list.end(), other) == list.end())
                    list.push_back(other);
            }
    // Sorting makes the seed search try the lowest pair first and fixes the order in which the
    // flood finds vertices.
    for (auto& list : adj)
        std::sort(list.begin(), list.end());
    auto has = [&](uint32_t a, uint32_t b) {
        return std::find(adj[a].begin(), adj[a].end(), b) != adj[a].end();
    };
    std::vector<int> label(n, -1);
    std::list<uint32_t> unvisited;
    for (uint32_t v = 0; v < n; ++v)
        unvisited.push_back(v);
    std::vector<std::vector<uint32_t>> lists;
    while (!unvisited.empty()) {
        const uint32_t v = unvisited.front();
        unvisited.pop_front();
        bool seeded = false;
        uint32_t a = 0, b = 0;
        for (size_t i = 0; i < adj[v].size() && !seeded; ++i)
            for (size_t j = i + 1; j < adj[v].size() && !seeded; ++j)
                if (label[adj[v][i]] == -1 && label[adj[v][j]] == -1 && has(adj[v][i], adj[v][j])) {
                    a = adj[v][i];
                    b = adj[v][j];
                    seeded = true;
                }
        if (!seeded) {
            // Vertices the flood has already labelled end up here too when their turn comes, as
            // their neighbours are labelled as well. For a box the seed is 0, 1, 2, so 3 to 7 add
            // five lines.
            ++lines;
            continue;
        }
        const int c = int(lists.size());
        label[v] = label[a] = label[b] = c;
        // Without this the two seeds would come to the front later and add lines of their own.
        unvisited.remove(a);
        unvisited.remove(b);
        std::vector<uint32_t> list{v, a, b};
        std::deque<uint32_t> queue;
        // Breadth first from v, a and b in that order, which sets the vertex order of the piece. A
        // box comes out as 0, 1, 2, 4, 3, 5, 6, 7.
        for (uint32_t s : {v, a, b})
            queue.insert(queue.end(), adj[s].begin(), adj[s].end());
        while (!queue.empty()) {
            const uint32_t w = queue.front();
            queue.pop_front();
            if (label[w] == c)
                continue;
            list.push_back(w);
            label[w] = c;
            queue.insert(queue.end(), adj[w].begin(), adj[w].end());
        }
        lists.push_back(list);
    }
    std::vector<Piece> pieces;
    for (size_t c = 0; c < lists.size(); ++c) {
        Piece p;
        p.name = m.name + QString::number(c);
        for (uint32_t v : lists[c]) {
            p.vertex.push_back(m.vertex[v]);
            p.tcoord.push_back(m.tcoord.empty() ? 0 : m.tcoord[2 * v]);
            p.tcoord.push_back(m.tcoord.empty() ? 0 : m.tcoord[2 * v + 1]);
        }
        // The corners of a triangle are neighbours and so share a label, which keeps triangles
        // whole and in their old order. An entry still labelled -1, from a triangle that is a
        // single lone point, goes into no piece.
        for (uint32_t entry : m.index)
            if (label[entry] == int(c)) {
                // The new index is the vertex's place in the list. A lone triangle (1, 1, 0) gives
                // the list {1, 0, 1}, where vertex 1 takes the first place, 0.
                const auto at = std::find(lists[c].begin(), lists[c].end(), entry);
                p.index.push_back(uint32_t(at - lists[c].begin()));
            }
        pieces.push_back(p);
    }
    // The new parts follow the part with the last piece first.
    if (pieces.size() > 1)
        std::reverse(pieces.begin() + 1, pieces.end());
    return pieces;
}

} // namespace

// Splitting a part into its connected pieces.
class TestSplit : public QObject
{
    Q_OBJECT

    static QStringList chainNames(Mesh* first)
    {
        QStringList names;
        for (Mesh* p = first; p; p = p->next)
            names << p->name;
        return names;
    }

private slots:
    void init()
    {
        noSeedLines = 0;
        qInstallMessageHandler(countNoSeedLines);
    }
    void cleanup() { qInstallMessageHandler(nullptr); }

    void piecesInOrder_data()
    {
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one surface") << 1 << QStringList{"hull0"};
        QTest::newRow("two boxes") << 2 << QStringList{"hull0", "hull1"};
        // Piece 0 stays in the original part and the others come right after it, the last one
        // found first.
        QTest::newRow("three boxes") << 3 << QStringList{"hull0", "hull2", "hull1"};
    }
    void piecesInOrder()
    {
        QFETCH(int, boxes);
        QFETCH(QStringList, names);
        Mesh root;
        root.next = new Mesh;
        root.next->name = "after";
        Mesh* hull = new Mesh;
        hull->name = "hull";
        // Puts hull between root and "after", a following sibling that the split must keep at the
        // end of the chain.
        hull->next = std::exchange(root.next, hull);
        // Boxes are 2 wide and 10 apart, so no two share a position that welding could join.
        for (int b = 0; b < boxes; ++b)
            addBox(*hull, Vec3(10.0f * b, 0, 0));
        hull->pos = Vec3(1, 2, 3);
        hull->flag = 0x1D;
        hull->color = 0x11223344;
        hull->rColor = 0x55667788;
        hull->vertexProgram = "void main() {}";
        hull->fragmentProgram = "void main() { }";
        hull->shader.loadMemory(hull->vertexProgram, hull->fragmentProgram);
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        image.setPixel(0, 0, qRgb(0, 0, 255)); // top left: a copy turned over would show
        hull->tex = {Gpu::current()->createTexture(image)};
        Gpu::current()->setFileTextureParameters(hull->tex[0]);
        hull->animFlags = ANIM_ROTATION | ANIM_TRANSLATION | ANIM_TRANSLATION_PERIODIC;
        hull->angle0 = Vec3(0, 90, 0);
        hull->angle1 = Vec3(1, 0, 0);
        hull->angleW = 2;
        hull->translate0 = Vec3(0, 0, 3);
        hull->translate1 = Vec3(0, 4, 0);
        hull->translateW = 5;

        hull->splitComponents();

        QCOMPARE(chainNames(hull), names + QStringList{"after"});
        // Piece c holds box c: its first vertex is the box's first corner.
        for (Mesh* p = hull; p->name != "after"; p = p->next) {
            // "hull2" gives 2, and that box's first corner has x = 10 * 2 - 1 = 19.
            const int box = p->name.mid(4).toInt();
            QCOMPARE(p->vertex.size(), size_t(8));
            QCOMPARE(p->index.size(), size_t(36));
            QCOMPARE(p->vertex[0], Vec3(10.0f * box - 1, -1, -1));
            QCOMPARE(p->pos, Vec3(1, 2, 3));
            QCOMPARE(p->flag, 0x1Du);
            QCOMPARE(p->color, 0x11223344u);
            QCOMPARE(p->rColor, 0x55667788u);
            QCOMPARE(p->vertexProgram, hull->vertexProgram);
            QVERIFY(p->shader.loaded);
            QCOMPARE(p->tex.size(), size_t(1));
            QCOMPARE(Gpu::current()->textureImage(p->tex[0]),
                     Gpu::current()->textureImage(hull->tex[0]));
            // Clamped to the edge like the texture it was loaded from.
            QVERIFY(static_cast<MemoryGpu*>(Gpu::current())->hasFileTextureParameters(p->tex[0]));
            QCOMPARE(p->animFlags, hull->animFlags);
            QCOMPARE(p->angle0, Vec3(0, 90, 0));
            QCOMPARE(p->angle1, Vec3(1, 0, 0));
            QCOMPARE(p->angleW, 2.0f);
            QCOMPARE(p->translate0, Vec3(0, 0, 3));
            QCOMPARE(p->translate1, Vec3(0, 4, 0));
            QCOMPARE(p->translateW, 5.0f);
            // The first piece is hull itself. The others need a texture and program of their own
            // with equal contents, not hull's handles.
            if (p != hull) {
                QVERIFY(p->tex[0] != hull->tex[0]);
                QVERIFY(p->shader.program != hull->shader.program);
            }
        }
    }

    // Thousands of separate triangles become a chain of thousands of parts.
    void manyPieces()
    {
        qInstallMessageHandler(nullptr);
        // The rule holds for the whole process, so it is cleared right after the split, with no
        // check in between that could return early.
        QLoggingCategory::setFilterRules("default.debug=false");
        auto* m = new Mesh;
        m->name = "dust";
        const int count = 100000;
        for (int t = 0; t < count; ++t) {
            const auto base = uint32_t(m->vertex.size());
            // Each triangle lies in its own plane x = t, so no two share a position and each
            // becomes a piece.
            m->vertex.insert(m->vertex.end(),
                             {{float(t), 0, 0}, {float(t), 1, 0}, {float(t), 0, 1}});
            m->index.insert(m->index.end(), {base, base + 1, base + 2});
        }
        m->splitComponents();
        QLoggingCategory::setFilterRules(QString());
        m->computeInfo();
        QCOMPARE(m->nbSubObj, count);
        // The last piece found directly follows the first: dust0, dust99999, dust99998 and so on.
        QCOMPARE(m->next->name, QString("dust%1").arg(count - 1));
        QCOMPARE(m->next->vertex[0], Vec3(count - 1, 0, 0));
        delete m;
    }

    void withoutTrianglesNothingChanges()
    {
        Mesh m;
        m.name = "line";
        m.vertex = {{0, 0, 0}, {1, 0, 0}};
        // Two indices make no triangle, so there is no piece and the name doesn't become "line0".
        m.index = {0, 1};
        m.splitComponents();
        QCOMPARE(m.name, QString("line"));
        QCOMPARE(m.vertex.size(), size_t(2));
        QVERIFY(!m.next);
    }

    // Random triangles over a small pool of vertices with repeated positions give what the
    // rules give with plain lists and scans.
    void sameAsThePlainRules_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed = 0; seed < 80; ++seed)
            QTest::addRow("mesh %d", seed) << seed;
    }
    void sameAsThePlainRules()
    {
        QFETCH(int, seed);
        std::mt19937 random(seed);
        Mesh m;
        m.name = "p";
        const uint32_t count = 3 + random() % 120;
        for (uint32_t i = 0; i < count; ++i) {
            // The vertices fall on only 2 * count possible positions, so repeats are likely, and
            // those may differ in their texture coordinate.
            m.vertex.push_back({float(random() % count), float(random() % 2), 0});
            m.tcoord.insert(m.tcoord.end(), {float(random() % 2), 0});
        }
        // Triangles mostly inside one of a few clusters of vertex numbers, so that there are
        // several pieces.
        const uint32_t clusters = 1 + random() % 6, size = (count + clusters - 1) / clusters;
        const size_t triangles = 1 + random() % 80;
        for (size_t t = 0; t < triangles; ++t) {
            const uint32_t first = (random() % clusters) * size;
            // The cluster size is rounded up, so the last cluster can pass the end: with count 10
            // and 4 clusters the size is 3, and 9 + 2 is cut to 9. Corners may repeat within a
            // triangle.
            for (int c = 0; c < 3; ++c)
                m.index.push_back(std::min(count - 1, first + uint32_t(random() % size)));
        }

        // referenceSplit() needs triangles and welded vertices, so a copy is prepared for it while
        // m goes to the split as it is.
        Mesh welded;
        welded.name = m.name;
        welded.vertex = m.vertex;
        welded.tcoord = m.tcoord;
        welded.index = m.index;
        welded.toTriangles();
        welded.mergeVertices();
        int expectedLines = 0;
        const std::vector<Piece> expected = referenceSplit(welded, expectedLines);

        m.splitComponents();
        QCOMPARE(noSeedLines, expectedLines);
        Mesh* p = &m;
        for (const Piece& piece : expected) {
            QVERIFY(p);
            QCOMPARE(p->name, piece.name);
            QCOMPARE(p->vertex, piece.vertex);
            QCOMPARE(p->tcoord, piece.tcoord);
            QCOMPARE(p->index, piece.index);
            QCOMPARE(p->normal.size(), p->vertex.size());
            p = p->next;
        }
        if (expected.empty()) // only points: no piece, nothing read from a piece list
            QVERIFY(m.name == "p" && !m.next);
        else
            QVERIFY(!p);
        // m is on the stack, so only the parts after it are deleted, and m.next is cleared first
        // to leave no pointer to them.
        delete std::exchange(m.next, nullptr);
    }
};

QTEST_GUILESS_MAIN(TestSplit)
#include "tst_split.moc"
