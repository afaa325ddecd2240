/*
 * Checks which file findTextureFile() picks for a texture name, given the model's folder and a
 * switch for the unit texture folder. initTestCase() builds the folder tree once, before the first
 * row runs, and the rows only read it. Each row of lookup_data() then passes through lookup(),
 * which hands the name to the search and compares the file found with the one the row expects.
 */
#include "formats/texturelookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The lookup of the texture files that models name, on files made in a folder laid out as
//   <base>/objects3d/            the model's folder
//   <base>/objects3d/sub/
//   <base>/unittextures/
class TestTextureLookup : public QObject
{
    Q_OBJECT

    QTemporaryDir base;

    QString path(const QString& relative) const { return base.filePath(relative); }
    QString modelFolder() const { return path(QStringLiteral("objects3d")); }

    // A file that cannot be made is recorded as a failure, but QVERIFY returns from this helper
    // alone, so initTestCase() goes on with the next file.
    void touch(const QString& relative)
    {
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("objects3d/sub")));
        // A folder with an image suffix: a search that asked just whether the path exists would
        // take it for a texture.
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("objects3d/folder.png")));
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("unittextures")));
        for (const char* file :
             {"objects3d/plain.png", "objects3d/test.png", "objects3d/sub/deep.jpg",
              "objects3d/sub/both.tga", "objects3d/both.tga", "objects3d/Mixed.Png",
              "unittextures/arm_tex1.dds", "unittextures/shared.png", "objects3d/shared.png"})
            touch(QString::fromLatin1(file));
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unitTextures");
        QTest::addColumn<QString>("found"); // relative to the base folder; empty: none

        QTest::newRow("as given") << "plain.png" << false << "objects3d/plain.png";
        QTest::newRow("relative path") << "sub/deep.jpg" << false << "objects3d/sub/deep.jpg";
        // The temporary folder has a new name in each run, so '@' holds its place until lookup()
        // puts the absolute path there.
        QTest::newRow("absolute path")
            << "@objects3d/sub/deep.jpg" << false << "objects3d/sub/deep.jpg";
        QTest::newRow("backslashes") << "sub\\deep.jpg" << false << "objects3d/sub/deep.jpg";
        QTest::newRow("dot backslash") << ".\\plain.png" << false << "objects3d/plain.png";
        QTest::newRow("path kept before file name")
            << "sub\\both.tga" << false << "objects3d/sub/both.tga";
        QTest::newRow("windows path, file name")
            << "C:\\Art\\Units\\plain.png" << false << "objects3d/plain.png";
        QTest::newRow("other case") << "TEST.PNG" << false << "objects3d/test.png";
        QTest::newRow("other case, file of mixed case")
            << "textures/mixed.PNG" << false << "objects3d/Mixed.Png";
        QTest::newRow("unit textures") << "Arm_Tex1.DDS" << true << "unittextures/arm_tex1.dds";
        QTest::newRow("unit textures only for S3O") << "arm_tex1.dds" << false << "";
        QTest::newRow("model folder before unit textures")
            << "shared.png" << true << "objects3d/shared.png";
        QTest::newRow("missing") << "nothing.png" << true << "";
        QTest::newRow("a folder is no texture") << "folder.png" << false << "";
        QTest::newRow("empty name") << "" << true << "";
        // Nothing follows the separator, so there is no file name to look for, and the folder
        // itself must not be returned.
        QTest::newRow("name ending in a separator") << "sub\\" << true << "";
    }
    void lookup()
    {
        QFETCH(QString, name);
        QFETCH(bool, unitTextures);
        QFETCH(QString, found);
        if (name.startsWith(QLatin1Char('@')))
            name = path(name.mid(1));
        const QString result = findTextureFile(name, modelFolder(), unitTextures);
        if (found.isEmpty()) {
            QVERIFY2(result.isEmpty(), qPrintable(result));
            return;
        }
        // Canonical paths drop "." parts and resolve links, so two spellings of one file agree. A
        // file that does not exist has an empty canonical path and cannot match the expected one.
        QCOMPARE(QFileInfo(result).canonicalFilePath(), QFileInfo(path(found)).canonicalFilePath());
    }
};

QTEST_GUILESS_MAIN(TestTextureLookup)
#include "tst_texturelookup.moc"
