#include "formats/datafolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Where the programs find their data: the environment's choice, else the build tree's folder
// beside the executable, else the installed tree's share folder.
class TestDataFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir tree;

    QString path(const QString& name) const { return QDir::cleanPath(tree.filePath(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(tree.isValid());
        QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("build/data")));
        QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("usr/bin")));
        QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("usr/share/veldrimax")));
    }

    void lookupOrder_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("build tree") << QString() << "build"
                                    << "build/data";
        QTest::newRow("installed tree") << QString() << "usr/bin"
                                        << "usr/share/veldrimax";
        QTest::newRow("environment first") << "usr/share/veldrimax"
                                           << "build"
                                           << "usr/share/veldrimax";
        // Files from nowhere are simply missing.
        QTest::newRow("neither") << QString() << "usr"
                                 << "share/veldrimax";
    }
    void lookupOrder()
    {
        QFETCH(QString, environment);
        QFETCH(QString, executable);
        QFETCH(QString, expected);
        const QString fromEnvironment = environment.isEmpty() ? QString() : path(environment);
        QCOMPARE(findDataFolder(fromEnvironment, path(executable)), path(expected));
    }

    // The suite itself runs with the data folder as its working directory; the lookup must not
    // care: from the root folder every file is still found.
    void independentOfTheWorkingDirectory()
    {
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QStringLiteral("/")));
        const bool found = QFileInfo::exists(dataFile(QStringLiteral("shaders/s3ounit.vert")));
        QDir::setCurrent(before);
        QVERIFY(found);
        QVERIFY(QDir::isAbsolutePath(dataFolder()));
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
