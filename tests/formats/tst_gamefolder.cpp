/*
 * Builds a small game tree in a temporary folder once, then puts the three GameFolder lookups to
 * it through data tables. Each row holds names relative to the tree, and an empty expected value
 * means that the lookup must find nothing. The tree is made in initTestCase() and only read
 * afterwards, so the rows do not depend on their order. The folders "Arm" and "arm" exist side by
 * side, so the tests need a file system that tells upper and lower case apart.
 */
#include "formats/gamefolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The lookups in a game's folders, on a tree made for the test:
//   <base>/Game/Objects3D/Units/Kern/corcat.s3o
//   <base>/Game/UnitTextures/Arm/Cor_Tex.DDS, arm/cor_tex.dds, arm/other.dds
//   <base>/Game/UnitTextures/fifo.dds            (a named pipe: no regular file)
//   <base>/Game/UnitTextures/folder.dds/         (a folder)
//   <base>/loose/model.s3o
class TestGameFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir base;

    QString path(const QString& relative) const { return base.filePath(relative); }
    QString textures() const { return path(QStringLiteral("Game/UnitTextures")); }

    // QFileInfo gives an empty string for a path that does not exist and resolves symbolic links
    // otherwise. Comparing canonical paths lets a root pass when it is spelled differently, say
    // with a linked temporary folder or a trailing slash.
    static QString canonical(const QString& file) { return QFileInfo(file).canonicalFilePath(); }

private slots:
    void initTestCase()
    {
        // The folders come first because opening a QFile for writing does not create missing
        // parent folders.
        for (const char* folder :
             {"Game/Objects3D/Units/Kern", "Game/UnitTextures/Arm", "Game/UnitTextures/arm",
              "Game/UnitTextures/folder.dds", "loose"})
            QVERIFY(QDir(base.path()).mkpath(QString::fromLatin1(folder)));
        for (const char* file :
             {"Game/Objects3D/Units/Kern/corcat.s3o", "Game/UnitTextures/Arm/Cor_Tex.DDS",
              "Game/UnitTextures/arm/cor_tex.dds", "Game/UnitTextures/arm/other.dds",
              "loose/model.s3o"}) {
            // Empty files are enough: the lookups are tested on names and kinds of file, not on
            // contents.
            QFile touched(path(QString::fromLatin1(file)));
            QVERIFY(touched.open(QIODevice::WriteOnly));
        }
        // mkfifo() returns 0 on success. The pipe has a texture's name, so a lookup that tested
        // for existence alone would return it, and a reader opening it would then wait for a
        // writer.
        QCOMPARE(
            ::mkfifo(QFile::encodeName(textures() + QStringLiteral("/fifo.dds")).constData(), 0600),
            0);
    }

    void rootOf_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("root"); // empty: none
        QTest::newRow("subfolder of objects3d, other case")
            << "Game/Objects3D/Units/Kern/corcat.s3o"
            << "Game";
        // x.s3o is not in the tree, so the root has to come from the folders in the path and not
        // from the model file itself.
        QTest::newRow("directly in objects3d") << "Game/Objects3D/x.s3o"
                                               << "Game";
        QTest::newRow("in no game folder") << "loose/model.s3o"
                                           << "";
    }
    void rootOf()
    {
        QFETCH(QString, model);
        QFETCH(QString, root);
        const QString found = GameFolder::rootOf(path(model));
        // The two cases are kept apart because canonical() of an empty or missing path is empty
        // too. The message shows the root that was found where none was expected.
        if (root.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QCOMPARE(canonical(found), canonical(path(root)));
    }

    void findFile_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("found"); // under the textures folder; empty: none
        QTest::newRow("exact") << "Arm/Cor_Tex.DDS"
                               << "Arm/Cor_Tex.DDS";
        QTest::newRow("exact wins over other case") << "arm/cor_tex.dds"
                                                    << "arm/cor_tex.dds";
        QTest::newRow("backslashes") << "Arm\\Cor_Tex.DDS"
                                     << "Arm/Cor_Tex.DDS";
        // Becomes "./arm//other.dds" once the backslash is read as a separator; the "." and the
        // empty piece name no folder, which leaves arm and other.dds.
        QTest::newRow("dot and doubled separators") << ".\\arm//other.dds"
                                                    << "arm/other.dds";
        // Folders "Arm" and "arm" both match "ARM": the first in sorted order is taken, and
        // the file is then looked for in it alone.
        QTest::newRow("any case, sorted order") << "ARM/COR_TEX.dds"
                                                << "Arm/Cor_Tex.DDS";
        QTest::newRow("any case, first folder lacks the file") << "ARM/OTHER.DDS"
                                                               << "";
        QTest::newRow("a named pipe is no file") << "fifo.dds"
                                                 << "";
        QTest::newRow("a folder is no file") << "FOLDER.dds"
                                             << "";
        QTest::newRow("missing") << "arm/none.dds"
                                 << "";
        QTest::newRow("missing folder") << "none/other.dds"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
        // Nothing is left after splitting, and the textures folder itself must not come back as
        // the answer.
        QTest::newRow("separators only") << "\\/"
                                         << "";
    }
    void findFile()
    {
        QFETCH(QString, relative);
        QFETCH(QString, found);
        const QString result = GameFolder::findFile(textures(), relative);
        // The result is compared as text, not by canonical(), so it must carry the spelling on
        // disk: "ARM/COR_TEX.dds" has to come back as "Arm/Cor_Tex.DDS" below the textures folder.
        if (found.isEmpty())
            QVERIFY2(result.isEmpty(), qPrintable(result));
        else
            QCOMPARE(result, QDir(textures()).filePath(found));
    }

    void findFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found"); // under <base>/Game; empty: none
        QTest::newRow("exact") << "UnitTextures"
                               << "UnitTextures";
        QTest::newRow("any case") << "unittextures"
                                  << "UnitTextures";
        // The path exists with exactly this spelling, so only the check of its kind can turn it
        // down.
        QTest::newRow("a file is no folder") << "UnitTextures/Arm/Cor_Tex.DDS"
                                             << "";
        QTest::newRow("missing") << "textures"
                                 << "";
    }
    void findFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        const QString result = GameFolder::findFolder(path(QStringLiteral("Game")), name);
        if (found.isEmpty())
            QVERIFY2(result.isEmpty(), qPrintable(result));
        else
            QCOMPARE(result, path(QStringLiteral("Game/") + found));
    }
};

// The guiless main makes a QCoreApplication, so the test needs no display. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestGameFolder)
#include "tst_gamefolder.moc"
