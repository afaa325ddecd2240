/*
 * Checks findTextureFile() and TextureLookup against real files in a temporary folder.
 * initTestCase() lays out the tree once, before the rows run. Each row of lookup_data() then gives
 * a texture name, a model folder and the file expected, relative to that tree, and lookup() turns
 * them into absolute paths and compares canonical ones. The rows only read the shared tree, so
 * their order does not matter. The test of remembered results makes a folder of its own, because
 * it adds a file between two lookups.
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
// and two more games: one whose models are in subfolders of Objects3D with the textures in
// UnitTextures (in subfolders too), one model in no game folder with unittextures beside it
//   <base>/game/Objects3D/Units/Kern/      <base>/game/UnitTextures/Arm/
//   <base>/loose/models/                   <base>/loose/unittextures/
class TestTextureLookup : public QObject
{
    Q_OBJECT

    QTemporaryDir base;

    QString path(const QString& relative) const { return base.filePath(relative); }

    // Makes an empty file, which is enough because the lookup is judged by path alone. A failing
    // QVERIFY leaves only this helper; the caller goes on, with the test already marked as failed.
    void touch(const QString& relative)
    {
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("objects3d/sub")));
        // A folder with the name of a picture, for the row that expects a match on the name alone
        // not to be enough.
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("objects3d/folder.png")));
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("unittextures")));
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("game/Objects3D/Units/Kern")));
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("game/UnitTextures/Arm")));
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("loose/models")));
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("loose/unittextures")));
        // both.tga and shared.png each exist in two places, so that the rows about precedence can
        // tell which one was taken.
        for (const char* file :
             {"objects3d/plain.png", "objects3d/test.png", "objects3d/sub/deep.jpg",
              "objects3d/sub/both.tga", "objects3d/both.tga", "objects3d/Mixed.Png",
              "unittextures/arm_tex1.dds", "unittextures/shared.png", "objects3d/shared.png",
              "game/UnitTextures/Core_color.dds", "game/UnitTextures/Arm/Arm_Other.dds",
              "loose/unittextures/old.dds"})
            touch(QString::fromLatin1(file));
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unitTextures");
        QTest::addColumn<QString>("found"); // relative to the base folder; empty: none
        QTest::addColumn<QString>("from");  // the model's folder, relative to the base folder

        QTest::newRow("as given") << "plain.png" << false << "objects3d/plain.png"
                                  << "objects3d";
        QTest::newRow("relative path") << "sub/deep.jpg" << false << "objects3d/sub/deep.jpg"
                                       << "objects3d";
        // lookup() replaces the leading @ by the base folder, which makes the name an absolute
        // path.
        QTest::newRow("absolute path")
            << "@objects3d/sub/deep.jpg" << false << "objects3d/sub/deep.jpg"
            << "objects3d";
        QTest::newRow("backslashes") << "sub\\deep.jpg" << false << "objects3d/sub/deep.jpg"
                                     << "objects3d";
        QTest::newRow("dot backslash") << ".\\plain.png" << false << "objects3d/plain.png"
                                       << "objects3d";
        // Looking for the bare file name first would give objects3d/both.tga instead.
        QTest::newRow("path kept before file name")
            << "sub\\both.tga" << false << "objects3d/sub/both.tga"
            << "objects3d";
        QTest::newRow("windows path, file name")
            << "C:\\Art\\Units\\plain.png" << false << "objects3d/plain.png"
            << "objects3d";
        QTest::newRow("other case") << "TEST.PNG" << false << "objects3d/test.png"
                                    << "objects3d";
        // Neither the name nor the file is in lower case, and there is no textures folder, so the
        // match must come from the bare file name compared without regard to case.
        QTest::newRow("other case, file of mixed case")
            << "textures/mixed.PNG" << false << "objects3d/Mixed.Png"
            << "objects3d";
        QTest::newRow("unit textures") << "Arm_Tex1.DDS" << true << "unittextures/arm_tex1.dds"
                                       << "objects3d";
        QTest::newRow("unit textures only for S3O") << "arm_tex1.dds" << false << ""
                                                    << "objects3d";
        QTest::newRow("model folder before unit textures")
            << "shared.png" << true << "objects3d/shared.png"
            << "objects3d";
        QTest::newRow("missing") << "nothing.png" << true << ""
                                 << "objects3d";
        QTest::newRow("a folder is no texture") << "folder.png" << false << ""
                                                << "objects3d";
        QTest::newRow("empty name") << "" << true << ""
                                    << "objects3d";
        // Nothing is left after the last separator, and the folder objects3d/sub does exist; it
        // must not be returned as a texture.
        QTest::newRow("name ending in a separator") << "sub\\" << true << ""
                                                    << "objects3d";
        // UnitTextures lies beside Objects3D, three folders up from Kern, so looking only next to
        // the model's own folder would miss it.
        QTest::newRow("game root above a subfolder")
            << "core_color.DDS" << true << "game/UnitTextures/Core_color.dds"
            << "game/Objects3D/Units/Kern";
        // The file is in UnitTextures/Arm and not in UnitTextures itself, so the subfolder in the
        // name has to be followed as well, again in any case.
        QTest::newRow("name with a subfolder, any case")
            << "arm\\arm_other.dds" << true << "game/UnitTextures/Arm/Arm_Other.dds"
            << "game/Objects3D/Units/Kern";
        QTest::newRow("game root, file name alone")
            << "C:\\Art\\Core_color.dds" << true << "game/UnitTextures/Core_color.dds"
            << "game/Objects3D/Units";
        QTest::newRow("beside the folder of a model in no game")
            << "OLD.dds" << true << "loose/unittextures/old.dds"
            << "loose/models";
    }
    void lookup()
    {
        QFETCH(QString, name);
        QFETCH(bool, unitTextures);
        QFETCH(QString, found);
        QFETCH(QString, from);
        if (name.startsWith(QLatin1Char('@')))
            name = path(name.mid(1));
        const QString result = findTextureFile(name, path(from), unitTextures);
        if (found.isEmpty()) {
            QVERIFY2(result.isEmpty(), qPrintable(result));
            return;
        }
        // The canonical path of a file that does not exist is empty, so a result spelled in the
        // wrong case fails here on a case-sensitive file system.
        QCOMPARE(QFileInfo(result).canonicalFilePath(), QFileInfo(path(found)).canonicalFilePath());
    }

    // One lookup for a model: a name is looked for once and a folder listed once, so a file
    // that appears in between is not seen (the model's names are all looked for while it is
    // read).
    void namesAndFoldersAreLookedAtOnce()
    {
        QTemporaryDir folder;
        TextureLookup lookup(folder.path(), false);
        QVERIFY(lookup.find(QStringLiteral("LATE.PNG")).isEmpty());
        QFile late(QDir(folder.path()).filePath(QStringLiteral("late.png")));
        QVERIFY(late.open(QIODevice::WriteOnly));
        late.close();
        // The same name again is answered from the first result, although the file now exists.
        QVERIFY(lookup.find(QStringLiteral("LATE.PNG")).isEmpty());
        // A new spelling has no remembered result, so this one shows that the folder's listing is
        // kept too.
        QVERIFY(lookup.find(QStringLiteral("Late.png")).isEmpty());
        // A fresh lookup lists the folder anew and finds late.png, which proves that the misses
        // above came from remembering.
        QVERIFY(!TextureLookup(folder.path(), false).find(QStringLiteral("Late.png")).isEmpty());
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so its moc output has
// to be included below it.
QTEST_GUILESS_MAIN(TestTextureLookup)
#include "tst_texturelookup.moc"
