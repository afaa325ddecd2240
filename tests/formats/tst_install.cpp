/*
 * Installs the build into a temporary prefix with CMake, then checks the result from outside by
 * running the installed programs and looking at the files. One test converts the same model with
 * the built and the installed converter and compares the bytes. Others compare the packaging
 * sources with each other and with the converter's help text, and the last one makes a Debian
 * package and asks dpkg-deb what is in it. initTestCase() has to succeed first, since installed()
 * points into the tree it fills. The paths of CMake, CPack, the build and the sources come in as
 * VELDRIMAX_ macros.
 */
#include "support/converterrun.h"

#include "mesh/gpu.h"
#include "mesh/mesh.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// The build installed as a Debian system has it (cmake --install), and as its package.
class TestInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir root;

    // The usr/ here must stay the same as the --prefix given in initTestCase().
    QString installed(const QString& name) const
    {
        return root.filePath(QStringLiteral("usr/") + name);
    }

    // A file that cannot be opened reads as empty, the same as an empty one, so callers check an
    // exit status, a match or the size as well.
    static QByteArray fileBytes(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Runs `program` with `arguments` in `folder` without VELDRIMAX_DATA; its status and output.
    static std::pair<int, QByteArray> run(const QString& program, const QStringList& arguments,
                                          const QString& folder = QStringLiteral("/"))
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With the variable set, the environment's choice would come before the folder found from
        // the executable, and the installed tree would not be tested at all.
        environment.remove(QStringLiteral("VELDRIMAX_DATA"));
        process.setProcessEnvironment(environment);
        // The default folder is "/", so data cannot be found by chance through a path relative to
        // the build or source folder.
        process.setWorkingDirectory(folder);
        process.start(program, arguments);
        // Qt's default limit is 30 seconds; installing and packing get up to two minutes.
        process.waitForFinished(120000);
        // The exit code means nothing after a crash, so a crash is given as -1, which no caller
        // accepts. Standard error follows all of standard output, whatever order the program wrote
        // them in.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput() + process.readAllStandardError()};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        const auto [status, output] =
            run(QStringLiteral(VELDRIMAX_CMAKE),
                {QStringLiteral("--install"), QStringLiteral(VELDRIMAX_BINARY_DIR),
                 QStringLiteral("--prefix"), root.filePath(QStringLiteral("usr"))});
        // The captured output is the failure message, so the reason CMake gives shows in the test
        // log.
        QVERIFY2(status == 0, output.constData());
    }

    void treeHoldsWhatItMust_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* file :
             {"bin/veldrimax", "bin/veldrimax-convert", "share/veldrimax/shaders/s3ounit.vert",
              "share/veldrimax/i18n/veldrimax_fr.qm", "share/veldrimax/icons/open.png",
              "share/veldrimax/help/en/index.html", "share/veldrimax/scripts/orva.lh",
              "share/applications/veldrimax.desktop", "share/mime/packages/veldrimax.xml",
              "share/icons/hicolor/48x48/apps/veldrimax.png",
              "share/icons/hicolor/scalable/apps/veldrimax.svg", "share/man/man1/veldrimax.1.gz",
              "share/man/man1/veldrimax-convert.1.gz"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    void treeHoldsWhatItMust()
    {
        QFETCH(QString, file);
        // isFile() is false for a missing path and for a folder, so one check covers both.
        QVERIFY(QFileInfo(installed(file)).isFile());
    }

    // The installed converter finds its data in ../share/veldrimax: an S3O model with both unit
    // textures gets the unit program, as from the build tree.
    void installedProgramFindsItsData()
    {
        QTemporaryDir work;
        Mesh* model = Mesh::instance();
        model->clearModel();
        model->name = QStringLiteral("hull");
        model->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        model->index = {0, 1, 2};
        model->computeNormals();
        QImage picture(2, 2, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        // Both texture places are filled because the unit program is expected for a model with
        // both; a plain 2 by 2 picture is enough for that.
        model->tex = {Gpu::current()->createTexture(picture),
                      Gpu::current()->createTexture(picture)};
        QVERIFY(model->saveS3O(work.filePath("unit.s3o")).isOk());
        const QString fromBuild = work.filePath("build.vlx"),
                      fromInstall = work.filePath("installed.vlx");
        // The built converter makes the reference from the same S3O file. Its exit status is
        // checked before the bytes are compared, because fileBytes() would give two equal empty
        // arrays if neither file had been written.
        QCOMPARE(run(QStringLiteral(VELDRIMAX_BINARY_DIR "/veldrimax-convert"),
                     {work.filePath("unit.s3o"), fromBuild})
                     .first,
                 0);
        QCOMPARE(
            run(installed("bin/veldrimax-convert"), {work.filePath("unit.s3o"), fromInstall}).first,
            0);
        QCOMPARE(fileBytes(fromInstall), fileBytes(fromBuild));
        QVERIFY(model->load(fromInstall).isOk());
        // Equal bytes alone would also come out if both converters had missed the shader files;
        // the flag shows that the unit program is in the model.
        QVERIFY(model->flag & SURFACE_GLSL);
        QCOMPARE(run(installed("bin/veldrimax"), {QStringLiteral("--version")}).first, 0);
    }

    // Every type the desktop entry opens is one the shared database knows or one our package
    // declares, S3O with its magic.
    void desktopEntryTypesAreDeclared()
    {
        const QString entry = QString::fromUtf8(
            fileBytes(QStringLiteral(VELDRIMAX_SOURCE_DIR "/packaging/veldrimax.desktop")));
        // MultilineOption lets ^ and $ match at line ends inside the file. The last semicolon
        // stays outside the capture: "MimeType=a;b;" gives "a;b", and the split below has no empty
        // last type.
        const QRegularExpressionMatch line = QRegularExpression(QStringLiteral("^MimeType=(.*);$"),
                                                                QRegularExpression::MultilineOption)
                                                 .match(entry);
        QVERIFY(line.hasMatch());
        // These two are taken as known to the shared database; the other types have to come from
        // the package's own XML.
        QSet<QString> declared{QStringLiteral("model/obj"), QStringLiteral("image/x-3ds")};
        QHash<QString, QString> magic;
        QXmlStreamReader xml(
            fileBytes(QStringLiteral(VELDRIMAX_SOURCE_DIR "/packaging/veldrimax.xml")));
        // Holds the type of the mime-type element read last, so that a match element nested in it
        // can be filed under that type.
        QString type;
        // atEnd() also turns true on a syntax error, so the loop ends on broken XML, and
        // hasError() is asked afterwards.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("mime-type"))
                declared.insert(type = xml.attributes().value(QLatin1String("type")).toString());
            else if (xml.name() == QLatin1String("match"))
                magic.insert(type, xml.attributes().value(QLatin1String("value")).toString());
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        const QStringList types = line.captured(1).split(QLatin1Char(';'));
        for (const QString& t : types)
            QVERIFY2(declared.contains(t), qPrintable(t));
        // The loop above shows that nothing undeclared is listed; this one shows the other
        // direction, that the program's own formats are not left out of the entry.
        for (const char* t : {"model/x-vlx", "model/x-s3o", "model/x-3do", "model/x-asc"})
            QVERIFY2(types.contains(QLatin1String(t)), t);
        QCOMPARE(magic.value(QStringLiteral("model/x-s3o")), QStringLiteral("Spring unit\\0"));
    }

    // The converter's manual page tells of every option its --help names.
    void manualCoversEveryOption()
    {
        const ConverterRun help = runConverter({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        // Manual pages write a hyphen as \- so that it is not typeset as a dash. Undoing that
        // turns "\-\-help" into "--help", the form the help text uses.
        const QString page =
            QString::fromUtf8(
                fileBytes(QStringLiteral(VELDRIMAX_SOURCE_DIR "/packaging/veldrimax-convert.1.in")))
                .replace(QStringLiteral("\\-"), QStringLiteral("-"));
        QVERIFY(!page.isEmpty());
        // The lookbehind refuses dashes that follow a word character or another dash, so "a--b"
        // does not count as an option b.
        static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*"));
        int options = 0;
        for (const QRegularExpressionMatch& m : option.globalMatch(QString::fromUtf8(help.out))) {
            ++options;
            QVERIFY2(page.contains(m.captured()), qPrintable(m.captured()));
        }
        // Without a lower bound the loop would pass on a help text in which the pattern finds
        // nothing.
        QVERIFY(options >= 10);
    }

    // The package: the files, in a graphics section, with dependencies found from the programs.
    void debianPackage()
    {
        QTemporaryDir packing;
        // -B sends the package to the temporary folder, which is also the working directory, so
        // the package does not land in the build tree.
        const auto [status, output] = run(
            QStringLiteral(VELDRIMAX_CPACK),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), packing.path(),
             QStringLiteral("--config"), QStringLiteral(VELDRIMAX_BINARY_DIR "/CPackConfig.cmake")},
            packing.path());
        QVERIFY2(status == 0, output.constData());
        const QStringList packages =
            QDir(packing.path()).entryList({QStringLiteral("veldrimax_*_amd64.deb")});
        // Exactly one match is needed before first() is called, which must not be used on an empty
        // list.
        QCOMPARE(packages.size(), 1);
        const QString deb = QDir(packing.path()).filePath(packages.first());
        const auto [listed, files] = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
        QCOMPARE(listed, 0);
        for (const char* file :
             {"./usr/bin/veldrimax-convert", "./usr/share/veldrimax/shaders/s3ounit.frag",
              "./usr/share/applications/veldrimax.desktop",
              "./usr/share/man/man1/veldrimax-convert.1.gz"})
            QVERIFY2(files.contains(file), file);
        // Asked for several fields, dpkg-deb prints each with its name in front, so the text to
        // look for is "Section: graphics" and not the value alone.
        const auto [read, fields] = run(QStringLiteral("dpkg-deb"),
                                        {QStringLiteral("-f"), deb, QStringLiteral("Section"),
                                         QStringLiteral("Depends"), QStringLiteral("Maintainer")});
        QCOMPARE(read, 0);
        QVERIFY2(fields.contains("Section: graphics"), fields.constData());
        // Only parts of the Depends line are looked for, so version bounds and further libraries
        // may stand around them.
        QVERIFY2(fields.contains("libqt6widgets6") && fields.contains("liblua5.1-0"),
                 fields.constData());
        QVERIFY(fields.contains("Maintainer: "));
    }
};

// No display is needed: the test runs under QCoreApplication, and the installed viewer is only
// asked for its version.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
