#include "script/scriptfinder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Game folders made for each case: units/, objects3d/ and scripts/ as the games lay them out.
class TestScriptFinder : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    QString write(const QString& relative, const QByteArray& text = "x")
    {
        const QString path = folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(text);
        return path;
    }

    QStringList found(const QString& model, float* maxVelocity = nullptr)
    {
        const FoundScripts f = findGameScripts(folder.filePath(model));
        if (maxVelocity)
            *maxVelocity = f.facts.maxVelocity;
        QStringList relative;
        for (const QString& file : f.files)
            relative << QDir(folder.path()).relativeFilePath(file);
        return relative;
    }

private slots:
    void init() { QVERIFY(folder.isValid() && QDir(folder.path()).removeRecursively()); }

    // The Lua table's own fields count, not those of nested tables, comments or strings.
    void luaDefinitionNamesTheModelAndScript()
    {
        write("a/objects3d/Tanks/ARMTANK.s3o");
        write("a/scripts/Units/armtank_lus.lua");
        write("a/scripts/armtank.cob");
        write("a/units/tank.lua",
              "-- objectname = \"wrong\"\n"
              "return { [\"armtank\"] = {\n"
              "  description = \"objectname = 'no'\",\n"
              "  featuredefs = { dead = { objectname = \"nope\" } },\n"
              "  objectname = \"Tanks/armtank.S3O\",\n"
              "  script = \"Units/ARMTANK_LUS.lua\",\n"
              "  maxvelocity = 2.5,\n"
              "} }\n");
        float speed = 0;
        QCOMPARE(found("a/objects3d/Tanks/ARMTANK.s3o", &speed),
                 QStringList{"a/scripts/Units/armtank_lus.lua"});
        QCOMPARE(speed, 2.5f);
    }

    // An FBI definition without a script tag: the unit name's COB, unless a Lua script of that
    // base name is anywhere under scripts/; Lua definitions win over FBI ones.
    void fbiDefinitionAndTheLuaScriptThatReplacesACob()
    {
        write("b/objects3d/crock.3do");
        write("b/scripts/bos/core_crock.cob");
        write("b/scripts/CORE_CROCK.COB");
        write("b/units/crock.fbi",
              "[UNITINFO]\n{\n\tunitname=Core_Crock; // the unit\n"
              "\tobjectname=crock;\n\tspeed=30;\n}\n");
        QCOMPARE(found("b/objects3d/crock.3do"), QStringList{"b/scripts/CORE_CROCK.COB"});
        write("b/scripts/lus/core_crock.lua");
        QCOMPARE(found("b/objects3d/crock.3do"),
                 QStringList({"b/scripts/lus/core_crock.lua", "b/scripts/CORE_CROCK.COB"}));
        float speed = 0;
        write("b/units/crock.lua",
              "return { core_crock = { objectname = 'crock', maxvelocity = 4 } }");
        found("b/objects3d/crock.3do", &speed);
        QCOMPARE(speed, 4.0f);
    }

    // Without a definition naming it: scripts/<model>.lua, then .cob, any case, any depth.
    void modelNameFindsTheScriptsWhenNoDefinitionDoes()
    {
        write("c/objects3d/units/Walker.s3o");
        write("c/scripts/cob/WALKER.cob");
        write("c/scripts/walker.lua");
        write("c/scripts/other.cob");
        write("c/units/other.lua", "return { other = { objectname = 'other' } }");
        QCOMPARE(found("c/objects3d/units/Walker.s3o"),
                 QStringList({"c/scripts/walker.lua", "c/scripts/cob/WALKER.cob"}));
        write("d/objects3d/lonely.s3o");
        QCOMPARE(found("d/objects3d/lonely.s3o"), QStringList());
        write("lost.s3o");
        QCOMPARE(found("lost.s3o"), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestScriptFinder)
#include "tst_scriptfinder.moc"
