/*
 * Checks Mesh::load(): which reader a file name leads to, and what stays untouched when nothing
 * can be read. The tests put a small file in a temporary folder, fill a root with a recognisable
 * "current" model, load, and look at the root, the returned Outcome, the loaded signal and the
 * record kept by ModelFiles. That record is shared by the whole program, so tests that look for a
 * kept source name reset it before they load.
 */
#include "formats/modelfiles.h"
#include "formats/modelformats.h"
#include "formats/modelreaders.h"
#include "mesh/mesh.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

// The reader each extension must reach, and a small valid file of its format (a fuzz seed).
struct Expected
{
    ReadModelData read;
    const char* seed;
};

// Keyed by the lower-case extension. Each reader is called through one signature, and the two that
// take a further argument are wrapped in a lambda that passes 10. A new format needs a row here,
// or everyFormatReachesItsReader() fails for it.
const std::map<QString, Expected> expectedReaders = {
    {"vlx", {readVLXData, "vlx/tree-textures-program-animation.vlx"}},
    {"asc",
     {[](Mesh& m, const uint8_t* d, size_t n, const QString& f) {
          return readASCData(m, d, n, f, 10);
      },
      "asc/two-objects.asc"}},
    {"s3o", {readS3OData, "s3o/five_pieces.s3o"}},
    {"3do", {read3DOData, "3do/tree-quad-and-lines.3do"}},
    {"3ds",
     {[](Mesh& m, const uint8_t* d, size_t n, const QString& f) {
          return read3DSData(m, d, n, f, 10);
      },
      "3ds/two-objects-missing-material.3ds"}},
    {"obj", {readOBJData, "obj/triangle-no-mtl.obj"}},
};

// Names, positions and geometry sizes of every part, in tree order.
QString describe(Mesh* root)
{
    // A part "a" at 1 2 3 with 4 vertices and 6 indices adds "a (1 2 3) 4/6; ". Only the sizes of
    // the geometry are listed, not its values.
    QString text;
    for (Mesh* part : root->getTree()) {
        text += QStringLiteral("%1 (%2 %3 %4) %5/%6; ")
                    .arg(part->name)
                    .arg(part->pos.x)
                    .arg(part->pos.y)
                    .arg(part->pos.z)
                    .arg(part->vertex.size())
                    .arg(part->index.size());
    }
    return text;
}

} // namespace

// The load entry: dispatch by extension, and what it leaves alone.
class TestLoad : public QObject
{
    Q_OBJECT

    // A saved model of two parts, the first named "saved".
    static QString savedModel(const QTemporaryDir& dir, const QString& fileName)
    {
        // The content is VLX whatever the file name says, so a name such as notes.txt gives a
        // readable model behind an unknown extension.
        Mesh model;
        model.name = QStringLiteral("saved");
        model.vertex = {{1, 2, 3}};
        model.next = new Mesh;
        const QString name = dir.filePath(fileName);
        // A warning and not QVERIFY, because QVERIFY returns without a value and this function
        // returns the name.
        if (!model.saveVLX(name).isOk())
            qWarning() << "could not write" << name;
        return name;
    }

    static void fillCurrent(Mesh& root)
    {
        // One child and no sibling, the reverse of savedModel(), so the links alone tell which of
        // the two models the root holds.
        root.name = QStringLiteral("current");
        root.vertex = {{4, 5, 6}};
        root.child = new Mesh;
    }

private slots:
    void extensionInAnyCase_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("lower") << "model.vlx";
        QTest::newRow("upper") << "MODEL.VLX";
        QTest::newRow("mixed") << "Model.VlX";
    }
    void extensionInAnyCase()
    {
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        const QString name = savedModel(dir, fileName);
        Mesh root;
        fillCurrent(root);
        QVERIFY(root.load(name).isOk());
        QCOMPARE(root.name, QStringLiteral("saved"));
        // The saved model has a sibling and no child. A child still present here would be left
        // over from the current model.
        QVERIFY(!root.child && root.next);
        QVERIFY(ModelFiles::contains(name));
    }

    // The table of formats drives the dispatch: a file named with a format's extension, in any
    // case, is read by that format's reader.
    void everyFormatReachesItsReader_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("fileName");
        // Three rows per format; for vlx the names are model.vlx, MODEL.VLX and Model.Vlx. A
        // format added to the table is tested without a change here.
        for (const ModelFormat& format : modelFormats()) {
            const QString e = QLatin1String(format.extension);
            QTest::addRow("%s lower", format.extension) << e << "model." + e;
            QTest::addRow("%s upper", format.extension) << e << "MODEL." + e.toUpper();
            QTest::addRow("%s mixed", format.extension)
                << e << "Model." + e.left(1).toUpper() + e.mid(1);
        }
    }
    void everyFormatReachesItsReader()
    {
        QFETCH(QString, extension);
        QFETCH(QString, fileName);
        // Checked first because at() throws for a key that is not in the map.
        QVERIFY2(expectedReaders.count(extension), "a format without a row in this test");
        const Expected& expected = expectedReaders.at(extension);
        QFile seed(QStringLiteral(VELDRIMAX_SOURCE_DIR "/tests/fuzz/corpus/") + expected.seed);
        QVERIFY(seed.open(QIODevice::ReadOnly));
        const QByteArray bytes = seed.readAll();
        QTemporaryDir dir;
        const QString name = dir.filePath(fileName);
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        // Closed so that the bytes are on disk before load() opens the same path.
        file.close();

        QCOMPARE(modelFormatOf(name), modelFormatNamed(extension));
        Mesh direct;
        // The reader gets the same bytes and the same name as load() does, so its result is the
        // measure for what load() should give.
        const Outcome read =
            expected.read(direct, reinterpret_cast<const uint8_t*>(bytes.constData()),
                          size_t(bytes.size()), name);
        Mesh root;
        fillCurrent(root);
        const Outcome loaded = root.load(name);
        // The statuses only have to match and not be Failed, so a seed that is read in part will
        // do as well.
        QCOMPARE(loaded.status, read.status);
        QVERIFY2(!loaded.isFailed(), qPrintable(loaded.message));
        QCOMPARE(describe(&root), describe(&direct));
    }

    void everyFormatHasItsFilters()
    {
        QStringList extensions;
        for (const ModelFormat& format : modelFormats()) {
            extensions << QLatin1String(format.extension);
            QVERIFY(QString::fromLatin1(format.openFilter).contains("(*" + format.suffix() + ")"));
            QCOMPARE(format.readOnly(), !format.saveFilter);
            if (format.saveFilter)
                QVERIFY(
                    QString::fromLatin1(format.saveFilter).contains("(*" + format.suffix() + ")"));
        }
        // The order of the table is checked too, so adding or moving a format means changing this
        // list.
        QCOMPARE(extensions, QStringList({"vlx", "asc", "s3o", "3do", "3ds", "obj"}));
    }

    void unknownExtensionKeepsTheModel_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("text") << "notes.txt";
        // Without a dot the whole name is no extension. In the row after it only the last suffix,
        // bak, counts.
        QTest::newRow("no extension") << "vlx";
        QTest::newRow("extension inside the name") << "model.vlx.bak";
    }
    void unknownExtensionKeepsTheModel()
    {
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        const QString name = savedModel(dir, fileName);
        // Puts a known name on record. Finding it again at the end shows that the failed load did
        // not replace the record.
        ModelFiles::reset(QStringLiteral("source.s3o"));
        Mesh root;
        fillCurrent(root);
        QSignalSpy loaded(&root, &Mesh::loaded);
        const Outcome outcome = root.load(name);
        QVERIFY(outcome.isFailed());
        QVERIFY2(outcome.message.contains(fileName), qPrintable(outcome.message));
        QCOMPARE(root.name, QStringLiteral("current"));
        QVERIFY(root.child);
        QVERIFY(loaded.isEmpty());
        QVERIFY(ModelFiles::contains(QStringLiteral("source.s3o")));
    }

    void unreadableFileKeepsTheModel_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("says"); // empty: the message names the file
        QTest::newRow("missing VLX") << "missing.vlx"
                                     << "";
        QTest::newRow("missing S3O has its reader's message") << "missing.s3o"
                                                              << "File doesn't exist";
        QTest::newRow("folder") << "folder.vlx"
                                << "";
        QTest::newRow("S3O folder") << "folder.s3o"
                                    << "File could not be open for reading";
    }
    void unreadableFileKeepsTheModel()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, says);
        QTemporaryDir dir;
        // The folders exist under these names, so their rows fail at opening and not at finding.
        // The rows for missing files simply ignore them.
        QDir(dir.path()).mkdir(QStringLiteral("folder.vlx"));
        QDir(dir.path()).mkdir(QStringLiteral("folder.s3o"));
        ModelFiles::reset(QStringLiteral("source.s3o"));
        Mesh root;
        fillCurrent(root);
        const Outcome outcome = root.load(dir.filePath(fileName));
        QVERIFY(outcome.isFailed());
        if (says.isEmpty())
            QVERIFY2(outcome.message.contains(fileName), qPrintable(outcome.message));
        else
            QCOMPARE(outcome.message, says);
        QCOMPARE(root.name, QStringLiteral("current"));
        QVERIFY(ModelFiles::contains(QStringLiteral("source.s3o")));
    }

    // Every reader reads into a model of its own: one that fails, however far it got, leaves
    // the current model, and the record of its files, as they were.
    void failedReadKeepsTheModel_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        // The length is given because the data ends in a NUL, which a plain string constructor
        // would leave out. The twelve bytes are the signature and nothing after it.
        QTest::newRow("S3O") << "bad.s3o" << QByteArray("Spring unit\0", 12);
        QTest::newRow("OBJ") << "bad.obj" << QByteArray(100, '\xff');
        // A 3DS chunk starts with a 16-bit id and a 32-bit length that counts these 6 bytes as
        // well. The length here is 2, less than the chunk's own header.
        QTest::newRow("3DS") << "bad.3ds" << QByteArray("\x4d\x4d\x02\0\0\0", 6);
        QTest::newRow("ASC") << "bad.asc" << QByteArray("Vertex 0: X: 1 Y: 2 Z: 3\n");
        QTest::newRow("3DO") << "bad.3do" << QByteArray(51, '\0');
    }
    void failedReadKeepsTheModel()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString name = dir.filePath(fileName);
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        ModelFiles::reset(QStringLiteral("source.vlx"));
        Mesh root;
        fillCurrent(root);
        QSignalSpy loaded(&root, &Mesh::loaded);
        QVERIFY(root.load(name).isFailed());
        QCOMPARE(root.name, QStringLiteral("current"));
        QVERIFY(root.child);
        QVERIFY(loaded.isEmpty());
        QVERIFY(ModelFiles::contains(QStringLiteral("source.vlx")));
        // A file that failed must not count as one of the model's files, although its reader had
        // started on it.
        QVERIFY(!ModelFiles::contains(name));
    }

    void emptyNameDoesNothing()
    {
        Mesh root;
        fillCurrent(root);
        QSignalSpy loaded(&root, &Mesh::loaded);
        // An empty name is a success that changes nothing: no message, no signal and the same
        // model.
        QVERIFY(root.load(QString()).isOk());
        QCOMPARE(root.name, QStringLiteral("current"));
        QVERIFY(loaded.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLoad)
#include "tst_load.moc"
