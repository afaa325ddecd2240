#include "formats/modelfiles.h"
#include "mesh/mesh.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The load entry: dispatch by extension, and what it leaves alone.
class TestLoad : public QObject
{
    Q_OBJECT

    // A saved model of two parts, the first named "saved".
    static QString savedModel(const QTemporaryDir& dir, const QString& fileName)
    {
        Mesh model;
        model.name = QStringLiteral("saved");
        model.vertex = {{1, 2, 3}};
        model.next = new Mesh;
        const QString name = dir.filePath(fileName);
        if (!model.saveVLX(name).isOk())
            qWarning() << "could not write" << name;
        return name;
    }

    static void fillCurrent(Mesh& root)
    {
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
        QVERIFY(!root.child && root.next);
        QVERIFY(ModelFiles::contains(name));
    }

    void unknownExtensionKeepsTheModel_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("text") << "notes.txt";
        QTest::newRow("no extension") << "vlx";
        QTest::newRow("extension inside the name") << "model.vlx.bak";
    }
    void unknownExtensionKeepsTheModel()
    {
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        const QString name = savedModel(dir, fileName);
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
        QTest::newRow("missing VLX") << "missing.vlx" << "";
        QTest::newRow("missing S3O has its reader's message") << "missing.s3o"
                                                              << "File doesn't exist";
        QTest::newRow("folder") << "folder.vlx" << "";
        QTest::newRow("S3O folder") << "folder.s3o" << "File could not be open for reading";
    }
    void unreadableFileKeepsTheModel()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, says);
        QTemporaryDir dir;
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

    void emptyNameDoesNothing()
    {
        Mesh root;
        fillCurrent(root);
        QSignalSpy loaded(&root, &Mesh::loaded);
        QVERIFY(root.load(QString()).isOk());
        QCOMPARE(root.name, QStringLiteral("current"));
        QVERIFY(loaded.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLoad)
#include "tst_load.moc"
