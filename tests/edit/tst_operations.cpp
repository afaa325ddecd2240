#include "support/converterrun.h"

#include "edit/commands.h"
#include "mesh/gpu.h"
#include "mesh/mergeall.h"
#include "mesh/mesh.h"
#include "mesh/transform.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Which parts a person selects in turn before giving the command once for each.
enum class Selection
{
    Root,         // one command on the first part
    EveryPart,    // the parts as they are before the first command, in tree order
    EveryTopLevel // the top-level parts
};

using Command = std::function<void(Mesh&)>;

// Three parts: "hull" with a quad (corners repeated, for the weld) and its child "turret" with
// a triangle, and beside the hull "flag" with two separate triangles (two pieces for a split);
// with `shared`, every part draws with the root's one texture, as in every S3O model.
void buildModel(bool shared)
{
    Mesh* root = Mesh::instance();
    root->clearModel();
    root->name = QStringLiteral("hull");
    root->pos = Vec3(1, 2, 3);
    root->vertex = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    root->index = {0, 1, 2, 3, 4, 5};
    auto* turret = new Mesh;
    turret->name = QStringLiteral("turret");
    turret->pos = Vec3(0, 0.5f, 0);
    turret->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    turret->index = {0, 1, 2};
    auto* flag = new Mesh;
    flag->name = QStringLiteral("flag");
    flag->pos = Vec3(-4, 0, 1);
    flag->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 0, 0}, {4, 0, 0}, {3, 1, 2}};
    flag->index = {0, 1, 2, 3, 4, 5};
    root->child = turret;
    root->next = flag;
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 100, 50, 255));
    root->tex.push_back(Gpu::current()->createTexture(picture));
    for (Mesh* part : root->getTree()) {
        part->computeNormals();
        if (shared)
            part->flag |= SURFACE_SHARE_TEXTURES;
    }
    root->computeInfo();
}

QByteArray fileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Selection)
Q_DECLARE_METATYPE(Command)

// Each operation of the converter gives the model the editor's command gives it, on parts that
// share their textures and on parts that do not.
class TestOperations : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    QString path(const QString& name) const { return folder.filePath(name); }

private slots:
    void operationsMatchTheEditor_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<Command>("command");
        const auto mapping = [](UVMapping m) {
            return Command([m](Mesh& part) { mapTextureCoordinates(part, m); });
        };
        const struct
        {
            const char* operation;
            bool sharedReachesAll; // with shared textures one command does every part
            Command command;
        } rows[] = {
            {"weld", true, weldVertices},
            {"basic-uv", true, mapping(UVMapping::Basic)},
            {"spherical-uv", true, mapping(UVMapping::Spherical)},
            {"auto-uv", true, mapping(UVMapping::Auto)},
            {"split", false, [](Mesh& part) { splitParts({&part}); }},
            {"merge-all", false, [](Mesh& root) { mergeAllParts(&root); }},
            {"normals", false, [](Mesh& part) { part.computeNormals(); }},
            {"mirror-x", false, [](Mesh& top) { mirrorParts(&top, Axis::X); }},
            {"mirror-y", false, [](Mesh& top) { mirrorParts(&top, Axis::Y); }},
            {"mirror-z", false, [](Mesh& top) { mirrorParts(&top, Axis::Z); }},
            {"flip-xy", false, [](Mesh& top) { flipParts(&top, Axis::X, Axis::Y); }},
            {"flip-yz", false, [](Mesh& top) { flipParts(&top, Axis::Y, Axis::Z); }},
            {"flip-xz", false, [](Mesh& top) { flipParts(&top, Axis::X, Axis::Z); }},
            {"scale=2.5", false, [](Mesh& top) { scaleParts(&top, 2.5f); }},
        };
        for (const auto& row : rows) {
            const QString name = QString::fromLatin1(row.operation);
            const bool transform =
                name.startsWith("mirror") || name.startsWith("flip") || name.startsWith("scale");
            for (bool shared : {false, true}) {
                const Selection selection = name == "merge-all" || (shared && row.sharedReachesAll)
                    ? Selection::Root
                    : transform ? Selection::EveryTopLevel
                                : Selection::EveryPart;
                QTest::addRow("%s, %s", row.operation, shared ? "shared" : "own textures")
                    << name << shared << selection << row.command;
            }
        }
    }

    void operationsMatchTheEditor()
    {
        QFETCH(QString, operation);
        QFETCH(bool, shared);
        QFETCH(Selection, selection);
        QFETCH(Command, command);
        buildModel(shared);
        QVERIFY(Mesh::instance()->saveVLX(path("model.vlx")).isOk());
        const ConverterRun run = runConverter(
            {QStringLiteral("--op"), operation, path("model.vlx"), path("by-tool.vlx")});
        QCOMPARE(run.status, 0);

        Mesh* root = Mesh::instance();
        QVERIFY(root->load(path("model.vlx")).isOk());
        switch (selection) {
        case Selection::Root:
            command(*root);
            break;
        case Selection::EveryPart:
            for (Mesh* part : root->getTree())
                command(*part);
            break;
        case Selection::EveryTopLevel:
            for (Mesh* top = root; top; top = top->next)
                command(*top);
            break;
        }
        QVERIFY(root->saveVLX(path("by-editor.vlx")).isOk());
        QCOMPARE(fileBytes(path("by-tool.vlx")), fileBytes(path("by-editor.vlx")));
    }
};

QTEST_GUILESS_MAIN(TestOperations)
#include "tst_operations.moc"
