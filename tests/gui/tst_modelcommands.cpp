/*
 * Drives the main window's commands that create, transform, split and merge parts, and checks both
 * the dialogs they open and the mesh tree they leave behind. One window serves the whole run,
 * while the model behind Mesh::instance() and the selection in Gfx::instance() are shared, so init
 * empties both before each test. A test queues its dialog replies with answerModals before it runs
 * a command, because a modal dialog holds up the command that opened it. The command is then
 * triggered through its menu action or called on the window, and the names, IDs, vertices and
 * counts in the tree are compared.
 */
#include "support/guitestmain.h"
#include "support/modalanswer.h"

#include "app/mainwindow.h"
#include "mesh/mesh.h"
#include "render/gfx.h"

#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <optional>

// Lets QTest::addColumn and QFETCH carry the optional values through Qt's metatype system. The
// QList of them used by the dialogs rows depends on the element type being known too.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Replies as the rows give them: a value to enter (or yes for a question), std::nullopt to
// cancel (or no).
QList<ModalReply> replies(const QList<std::optional<double>>& values)
{
    // The order is kept, so the first value answers the first dialog. A number is written with 17
    // significant digits, enough for a double to come back from its text unchanged, and 2.0
    // becomes simply "2".
    QList<ModalReply> list;
    for (const std::optional<double>& value : values)
        list.append(value ? ModalReply{QDialogButtonBox::Ok, QString::number(*value, 'g', 17)}
                          : ModalReply{QDialogButtonBox::Cancel, QString()});
    return list;
}

// The range Qt's double input dialog has when the caller sets none. The upper end is also the
// largest 32-bit int, so the same constant serves as the maximum of the integer dialogs.
constexpr double low = -2147483647, high = 2147483647;

// Follows the next links from the root and never goes down into child, so a part attached below
// another one does not show up in the list.
QStringList topLevelNames()
{
    QStringList names;
    for (Mesh* p = Mesh::instance(); p; p = p->next)
        names << p->name;
    return names;
}

// The text has to match exactly, with the & of its shortcut. Actions that open a submenu are
// passed over, so a menu title that reads like a command is not taken for it. The result is null
// when nothing matches.
QAction* menuAction(MainWindow* window, const QString& text)
{
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == text && !action->menu())
            return action;
    return nullptr;
}

} // namespace

// The Create, Transform and Geometry commands of the main window with their dialogs.
class TestModelCommands : public QObject
{
    Q_OBJECT

    MainWindow* window = nullptr;

    // Takes a part's ID, or -1 for no selection. The commands read the selection from the
    // viewport, so this is all a test needs to aim them at a part.
    void select(int id) { Gfx::instance()->updateSelection(id); }

private slots:
    void initTestCase() { window = new MainWindow; }
    void cleanupTestCase() { delete window; }

    // Runs before each test and each data row. Without it the parts and the selection of the
    // previous row would decide where a new part is attached.
    void init()
    {
        Mesh::instance()->clearModel();
        select(-1);
    }

    // Each row gives the menu text, the replies, the dialogs expected in order, and the name and
    // vertex count of the part made. The fourth field of a question is a placeholder, since
    // dialogs() checks defaultNo there instead of a number.
    void dialogs_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<std::optional<double>>>("answers");
        QTest::addColumn<QStringList>("asked"); // kind|title|label|default per dialog
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("vertices");
        using Answers = QList<std::optional<double>>;
        QTest::newRow("cube") << "C&ube" << Answers{2.0}
                              << QStringList{"real|Cube size|Cube size:|1"} << "cube(2)" << 8;
        // The vertical default is half the horizontal answer: 4 gives 2. Cancelling that dialog
        // still makes the sphere, with the default, and the 15 vertices agree with (4 + 1) * (2 +
        // 1).
        QTest::newRow("sphere, vertical default from horizontal")
            << "&Sphere" << Answers{2.5, 4.0, std::nullopt}
            << QStringList{"real|Sphere radius|Sphere radius:|1",
                           "integer|Sphere horizontal resolution|Sphere horizontal resolution:|10",
                           "integer|Sphere vertical resolution|Sphere vertical resolution:|2"}
            << "sphere(2.5)" << 15;
        // The final 1.0 stands for yes to the question. The 14 vertices agree with two rings of 5
        // + 1 and two cap centres.
        QTest::newRow("capped cylinder")
            << "C&ylinder" << Answers{1.0, 1.0, 5.0, 1.0}
            << QStringList{"real|Cylinder radius|Cylinder radius:|1",
                           "real|Cylinder height|Cylinder height:|1",
                           "integer|Cylinder details|Cylinder details:|5",
                           "question|Cylinder capped ?|Cylinder capped ?|0"}
            << "cylinder(1)" << 14;
        QTest::newRow("open cone")
            << "&Cone" << Answers{3.0, 1.0, 5.0, std::nullopt}
            << QStringList{"real|Cone radius|Cone radius:|1", "real|Cone height|Cone height:|1",
                           "integer|Cone details|Cone details:|5",
                           "question|Cone capped ?|Cone capped ?|0"}
            << "cone(3)" << 7;
        // Both small-circle defaults are half of the big ones: radius 3 proposes 1.5 and
        // resolution 6 proposes 3. Both are cancelled and so used as they stand, giving (6 + 1) *
        // (3 + 1) = 28 vertices.
        QTest::newRow("torus, defaults from the big circle")
            << "&Torus" << Answers{3.0, std::nullopt, 6.0, std::nullopt}
            << QStringList{"real|Torus big radius|Torus big radius:|1",
                           "real|Torus small radius|Torus small radius:|1.5",
                           "integer|Torus big resolution|Torus resolution of big circle:|10",
                           "integer|Torus small resolution|Torus resolution of small circle:|3"}
            << "torus(3)" << 7 * 4;
        // Cancelling does not abandon the command: the proposed size 1 is used, as the name
        // cube(1) shows.
        QTest::newRow("cancelled cube is the default one")
            << "C&ube" << Answers{std::nullopt} << QStringList{"real|Cube size|Cube size:|1"}
            << "cube(1)" << 8;
        QTest::newRow("empty") << "&Empty" << Answers{} << QStringList{} << "empty" << 0;
    }
    void dialogs()
    {
        QFETCH(QString, command);
        QFETCH(QList<std::optional<double>>, answers);
        QFETCH(QStringList, asked);
        QFETCH(QString, name);
        QFETCH(int, vertices);
        // Taken while the model is still empty, to be compared with the root after the command.
        Mesh* oldRoot = Mesh::instance();
        // Has to be in place before trigger(), which does not return until the command's dialogs
        // are closed, and has to outlive it because the record of what was asked is read from it
        // below.
        const auto answerer = answerModals(replies(answers));
        QAction* action = menuAction(window, command);
        QVERIFY(action);
        action->trigger();

        // Compared before the loop, which indexes both lists by the same i. A failed QCOMPARE
        // leaves the test function, so the loop never reads past the end.
        QCOMPARE(answerer->asked.size(), asked.size());
        for (int i = 0; i < asked.size(); ++i) {
            const QStringList expected = asked[i].split('|');
            const AskedDialog& a = answerer->asked[i];
            QCOMPARE(a.kind, expected[0]);
            QCOMPARE(a.title, expected[1]);
            QCOMPARE(a.text, expected[2]);
            // A question has no value or range. What matters is that No is the default button, so
            // that pressing Return does not add a cap.
            if (a.kind == "question") {
                QVERIFY(a.defaultNo);
                continue;
            }
            QCOMPARE(a.value, expected[3].toDouble());
            // The integer dialogs here ask for resolutions and details, and none of them goes
            // below 2. The real ones take any value of the wide range, negative ones included.
            QCOMPARE(a.minimum, a.kind == "real" ? low : 2.0);
            QCOMPARE(a.maximum, high);
            QCOMPARE(a.step, a.kind == "real" ? 6 : 1);
        }
        // The new part took the empty model's place in the same root object, which the windows
        // stay connected to.
        QCOMPARE(Mesh::instance(), oldRoot);
        QCOMPARE(topLevelNames(), QStringList{name});
        QCOMPARE(Mesh::instance()->ID, 0);
        QCOMPARE(int(Mesh::instance()->vertex.size()), vertices);
    }

    // With nothing selected a new part goes to the end of the top-level chain; with a part
    // selected it becomes a child of that part, after the children already there.
    void attachRules()
    {
        {
            // The inner block ends the answerer's life once the cube is made, so it plays no part
            // in the commands that follow.
            const auto answerer = answerModals(replies({1.0}));
            window->createCube();
        }
        window->createEmpty();
        QCOMPARE(topLevelNames(), (QStringList{"cube(1)", "empty"}));
        select(0);
        // Made twice with the same selection: the second part becomes a sibling of the first, not
        // its child, because creating a part leaves the selection on the cube.
        window->createEmpty();
        window->createEmpty();
        Mesh* cube = Mesh::instance();
        QCOMPARE(cube->child->name, QString("empty"));
        QVERIFY(cube->child->next);
        // Children are numbered before the next top-level part: the cube is 0 and its children are
        // 1 and 2.
        QCOMPARE(cube->child->next->ID, 2);
        QCOMPARE(Gfx::instance()->selection(), 0);
        // The root's count covers the whole model: the cube, its two children and the empty part
        // beside it.
        QCOMPARE(cube->nbSubObj, 4);
    }

    void loneEmptyPartIsAPart()
    {
        // Create > Empty into an empty model: the part can be selected, and the next shape made
        // with nothing selected goes after it instead of replacing it.
        window->createEmpty();
        QCOMPARE(topLevelNames(), QStringList{"empty"});
        // What tells a cleared model from one holding a single part without geometry. If the two
        // were confused, the cube below would replace the part.
        QVERIFY(!Mesh::instance()->isEmptyModel());
        select(0);
        QCOMPARE(Gfx::instance()->selection(), 0);
        select(-1);
        {
            const auto answerer = answerModals(replies({1.0}));
            window->createCube();
        }
        QCOMPARE(topLevelNames(), (QStringList{"empty", "cube(1)"}));
    }

    // A shape made into a model that shares its textures (every S3O model) shares them too,
    // below the selection or at the top level; into one that does not, it keeps its own.
    void newPartsJoinTheSharing()
    {
        window->createEmpty();
        window->createEmpty();
        // Parts made in a model without sharing start without it, so the flags found at the end
        // come from the commands run after the loop below.
        QVERIFY(!sharesTextures(*Mesh::instance()->next));
        for (Mesh* each : Mesh::instance()->getTree())
            each->flag |= SURFACE_SHARE_TEXTURES;
        select(0);
        window->createEmpty();
        select(-1);
        window->createEmpty();
        // The tree is fetched again, so the list holds the two new parts as well as the two marked
        // by hand.
        for (Mesh* each : Mesh::instance()->getTree())
            QVERIFY2(sharesTextures(*each), qPrintable(QString::number(each->ID)));
    }

    void tooLargeIsRefused()
    {
        // Radius 1 with 100000 steps both ways: by the (h + 1) * (v + 1) count of the sphere row
        // that is about 10^10 vertices, more than a 32-bit index can number. The command must
        // leave the model empty and say so in the status bar.
        const auto answerer = answerModals(replies({1.0, 100000.0, 100000.0}));
        window->createSphere();
        QVERIFY(Mesh::instance()->isEmptyModel());
        QCOMPARE(window->statusBar()->currentMessage(),
                 QString("The shape is too large to be built"));
    }

    void transformsNeedASelection_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* c : {"Mirror &X", "Mirror &Y", "Mirror &Z", "&Flip X<>Y", "F&lip Y<>Z",
                              "Fl&ip X<>Z", "&Scale"})
            QTest::newRow(c) << QString(c);
    }
    void transformsNeedASelection()
    {
        QFETCH(QString, command);
        {
            const auto answerer = answerModals(replies({1.0}));
            window->createCube();
        }
        // Three different coordinates, none of them zero, so that any mirror, swap or scaling
        // would change the position.
        Mesh::instance()->pos = Vec3(1, 2, 3);
        const std::vector<Vec3> before = Mesh::instance()->vertex;
        // A reply of 2 lies ready for a scale dialog. The test then checks that it was never used:
        // without a selection the command ends before it asks anything.
        const auto answerer = answerModals(replies({2.0}));
        menuAction(window, command)->trigger();
        QVERIFY(answerer->asked.isEmpty());
        QCOMPARE(Mesh::instance()->pos, Vec3(1, 2, 3));
        QCOMPARE(Mesh::instance()->vertex, before);
    }

    // Each row starts from the position (2, 1, 0). Mirroring X negates the first coordinate, the
    // flip swaps the first two, and scaling multiplies all of them: a quarter gives (0.5, 0.25,
    // 0), exact in binary and so fit for a plain comparison.
    void transformTheSelection_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<std::optional<double>>("factor");
        QTest::addColumn<Vec3>("pos");
        QTest::newRow("mirror X") << "Mirror &X" << std::optional<double>() << Vec3(-2, 1, 0);
        QTest::newRow("flip X<>Y") << "&Flip X<>Y" << std::optional<double>() << Vec3(1, 2, 0);
        QTest::newRow("scale by 2") << "&Scale" << std::optional<double>(2.0) << Vec3(4, 2, 0);
        QTest::newRow("scale by a quarter")
            << "&Scale" << std::optional<double>(0.25) << Vec3(0.5, 0.25, 0);
        QTest::newRow("cancelled scale") << "&Scale" << std::optional<double>() << Vec3(2, 1, 0);
    }
    void transformTheSelection()
    {
        QFETCH(QString, command);
        QFETCH(std::optional<double>, factor);
        QFETCH(Vec3, pos);
        {
            const auto answerer = answerModals(replies({1.0}));
            window->createCube();
        }
        Mesh::instance()->pos = Vec3(2, 1, 0);
        select(0);
        // The rows without a factor queue a cancel. The mirror and flip commands have no use for
        // it; for the cancelled scale it is the answer that leaves the part as it was.
        const auto answerer = answerModals(replies({factor}));
        menuAction(window, command)->trigger();
        QCOMPARE(Mesh::instance()->pos, pos);
        if (command == "&Scale") {
            QCOMPARE(answerer->asked.size(), 1);
            QCOMPARE(answerer->asked[0].title, QString("Scale"));
            QCOMPARE(answerer->asked[0].text, QString("Enter scale factor:"));
            QCOMPARE(answerer->asked[0].value, 1.0);
            QCOMPARE(answerer->asked[0].minimum, low);
            QCOMPARE(answerer->asked[0].step, 6);
        }
    }

    void splitTheSelection()
    {
        {
            const auto answerer = answerModals(replies({1.0}));
            window->createCube();
        }
        // Builds one part of two separate pieces: a copy of the cube's vertices moved by 5 in x,
        // and a copy of its triangles that refers to the copied vertices. No triangle joins the
        // two, which is what makes them components.
        Mesh* cube = Mesh::instance();
        const auto half = uint32_t(cube->vertex.size());
        for (uint32_t i = 0; i < half; ++i)
            cube->vertex.push_back(cube->vertex[i] + Vec3(5, 0, 0));
        // The size is read once into n because the loop appends to the list it walks; testing the
        // growing size would never end. With 8 vertices, index 3 is repeated as 11.
        for (size_t k = 0, n = cube->index.size(); k < n; ++k)
            cube->index.push_back(cube->index[k] + half);
        menuAction(window, "&Split components")->trigger(); // nothing selected: nothing happens
        QCOMPARE(topLevelNames(), QStringList{"cube(1)"});
        select(0);
        menuAction(window, "&Split components")->trigger();
        // The pieces take the part's place at the top level, named after it with 0 and 1 added,
        // and are numbered afresh.
        QCOMPARE(topLevelNames(), (QStringList{"cube(1)0", "cube(1)1"}));
        QCOMPARE(Mesh::instance()->next->ID, 1);
    }

    // A root and a child with offsets of their own become one part at the origin, with the offsets
    // worked into the vertices.
    void mergeAll()
    {
        Mesh* root = Mesh::instance();
        root->pos = Vec3(1, 0, 0);
        root->animFlags = ANIM_TRANSLATION;
        root->translate0 = Vec3(0, 1, 0);
        root->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        root->index = {0, 1, 2};
        // Given to the root alone. The child has no coordinates, so the merged part could not have
        // a pair for each vertex and ends up with none.
        root->tcoord = {0, 0, 1, 0, 0, 1};
        root->child = new Mesh;
        root->child->pos = Vec3(0, 2, 0);
        root->child->vertex = root->vertex;
        root->child->index = root->index;
        root->computeInfo();
        menuAction(window, "&Merge all")->trigger();
        QCOMPARE(Mesh::instance(), root);
        QVERIFY(!root->child && !root->next);
        QCOMPARE(root->pos, Vec3());
        // The merged part moves as a whole only if it is given an animation of its own.
        QCOMPARE(root->animFlags, uint8_t(0));
        QCOMPARE(root->translate0, Vec3());
        // Three vertices of the root, then three of the child. Vertex 1 is (1, 0, 0) moved by the
        // root's (1, 0, 0); vertex 4 is the child's (1, 0, 0) moved by (0, 2, 0) and by the root's
        // offset, giving (2, 2, 0). The animation offset translate0 takes no part in it.
        QCOMPARE(root->vertex.size(), size_t(6));
        QCOMPARE(root->vertex[1], Vec3(2, 0, 0));
        QCOMPARE(root->vertex[4], Vec3(2, 2, 0));
        QCOMPARE(root->normal.size(), size_t(6));
        QVERIFY(root->tcoord.empty() && root->tex.empty());
        QCOMPARE(root->nbSubObj, 1);
    }
};

// Has to follow the class it names. The .moc include after it is needed because a class with
// Q_OBJECT is defined here in a source file and not in a header.
VELDRIMAX_GUI_TEST_MAIN(TestModelCommands)
#include "tst_modelcommands.moc"
