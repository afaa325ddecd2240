#include "formats/modelformats.h"
#include "mesh/gpu.h"
#include "mesh/mesh.h"
#include "support/converterrun.h"
#include "support/corpus.h"
#include "support/readercheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The command-line converter run as a user runs it: a process, its status and its two streams.
class TestConvert : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    using Run = ConverterRun;

    static Run convert(const QStringList& arguments) { return runConverter(arguments); }

    QString path(const QString& name) const { return folder.filePath(name); }

    // Two levels: "hull" at (1, 2, 3) with a quad, and its child "turret" with a triangle.
    //   3---2
    //   |  /|
    //   | / |
    //   0---1
    static void buildModel()
    {
        // Works on the one shared root, so whatever it held is cleared first. The part counts set
        // here, 4 vertices with 6 indices and 3 with 3, return in the expected JSON and in the
        // vertex total of convertsEachWay().
        Mesh* root = Mesh::instance();
        root->clearModel();
        root->name = QStringLiteral("hull");
        root->pos = Vec3(1, 2, 3);
        root->vertex = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
        // The quad is split along the diagonal from 0 to 2, and both triangles run
        // counter-clockwise seen from +Z.
        root->index = {0, 1, 2, 0, 2, 3};
        root->computeNormals();
        auto* turret = new Mesh;
        turret->name = QStringLiteral("turret");
        turret->pos = Vec3(0, 0.5f, 0);
        turret->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        turret->index = {0, 1, 2};
        turret->computeNormals();
        root->child = turret;
        // Comes last, when both parts are filled and linked.
        root->computeInfo();
    }

    // A file that cannot be opened gives an empty array, so two missing files would compare equal.
    // Callers need to know by other means that the files exist.
    static QByteArray fileBytes(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The files below `folder`, by their paths relative to it, sorted.
    static QStringList filesBelow(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    static bool copyTree(const QString& from, const QString& to)
    {
        for (const QString& file : filesBelow(from)) {
            if (!QDir(to).mkpath(QFileInfo(file).path())
                || !QFile::copy(QDir(from).filePath(file), QDir(to).filePath(file)))
                return false;
        }
        return true;
    }

private slots:
    // Qt Test calls this before the other slots and skips them if it fails, so they can count on
    // model.vlx being there.
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        buildModel();
        QVERIFY(Mesh::instance()->saveVLX(path("model.vlx")).isOk());
    }

    // The first two rows produce model-out.obj and model-out.s3o, which the later rows take as
    // input. Keep them first, and expect the later rows to fail if one of these does.
    void convertsEachWay_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("vlx to obj") << "model.vlx"
                                    << "model-out.obj";
        QTest::newRow("vlx to s3o") << "model.vlx"
                                    << "model-out.s3o";
        QTest::newRow("s3o to vlx") << "model-out.s3o"
                                    << "from-s3o.vlx";
        QTest::newRow("obj to vlx") << "model-out.obj"
                                    << "from-obj.vlx";
        // An OBJ part without a material holds an empty texture slot, which names no image.
        QTest::newRow("obj to s3o") << "model-out.obj"
                                    << "from-obj.s3o";
    }
    void convertsEachWay()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const Run run = convert({path(from), path(to)});
        QCOMPARE(run.status, 0);
        // A plain conversion that succeeds is silent on both streams.
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        // Loading the result replaces the model in the shared instance.
        QVERIFY(Mesh::instance()->load(path(to)).isOk());
        int vertices = 0;
        for (Mesh* part : Mesh::instance()->getTree())
            vertices += int(part->vertex.size());
        // The model has 4 + 3 = 7 vertices. More are accepted, so a format may split shared
        // vertices, but losing a part fails: the hull alone has 4.
        QVERIFY(vertices >= 7);
    }

    void infoPrintsTheModelAsJson()
    {
        const Run run = convert({QStringLiteral("--info"), path("model.vlx")});
        QCOMPARE(run.status, 0);
        const QByteArray expected = "{\"file\": \"" + path("model.vlx").toUtf8()
            + "\", \"parts\": [{\"id\": 0, \"parent\": -1, \"name\": \"hull\", \"pos\": [1, 2, 3], "
              "\"type\": 0, \"vertices\": 4, \"indices\": 6, \"tcoords\": 8, \"normals\": 4, "
              "\"textures\": 0, \"uv\": [0, 0, 0, 0], \"flag\": 21, \"color\": 4294967295, "
              "\"children\": 1}, "
              "{\"id\": 1, \"parent\": 0, \"name\": \"turret\", \"pos\": [0, 0.5, 0], \"type\": 0, "
              "\"vertices\": 3, \"indices\": 3, \"tcoords\": 6, \"normals\": 3, \"textures\": 0, "
              "\"uv\": [0, 0, 0, 0], \"flag\": 21, \"color\": 4294967295, \"children\": 0}], "
              "\"unitBounds\": null, \"totals\": {\"parts\": 2, "
              "\"vertices\": 7, \"indices\": 9, \"triangles\": 3}}\n";
        QCOMPARE(run.out, expected);
    }

    // A unit whose first texture is missing: the converter names it, --info shows both slots,
    // and the header values it read, or those --op bounds computes.
    void textureSlotsAndUnitBounds()
    {
        buildModel();
        Mesh* root = Mesh::instance();
        root->tex = {0, Gpu::current()->createTexture(QImage(2, 2, QImage::Format_ARGB32))};
        root->texSource = {{QStringLiteral("gone.dds"), 0}};
        root->unitBounds = UnitBounds{4, 3, Vec3(0, 1, 0)};
        QVERIFY(root->saveS3O(path("slots.s3o")).isOk());
        QVERIFY(QFile::exists(path("slots1.png")));

        Run run = convert({QStringLiteral("--info"), path("slots.s3o")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err,
                 "veldrimax-convert: warning: " + path("slots.s3o").toUtf8()
                     + ": texture not found: gone.dds\n");
        QVERIFY(run.out.contains("\"textureSlots\": [{\"name\": \"gone.dds\", \"loaded\": false}, "
                                 "{\"name\": \"slots1.png\", \"loaded\": true}]"));
        QVERIFY(run.out.contains("\"unitBounds\": {\"radius\": 4, \"height\": 3, "
                                 "\"midpoint\": [0, 1, 0]}"));

        // hull at (1, 2, 3) from (1, 2, 3) to (3, 4, 3), its turret from (1, 2.5, 3) to
        // (2, 3.5, 3): the box's centre is (2, 3, 3), its top 4.
        run = convert({QStringLiteral("--op"), QStringLiteral("bounds"), QStringLiteral("--info"),
                       path("slots.s3o")});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains("\"height\": 4, \"midpoint\": [2, 3, 3]}"), run.out.constData());
        root->clearModel();
    }

    // A 3DO unit in its game folder becomes a textured S3O unit, whose pictures a VLX file keeps:
    // --info shows the model's texture and the coordinates at every step.
    void gameUnitBecomesTexturedS3O()
    {
        const QString unit = QStringLiteral(VELDRIMAX_CORPUS_DIR "/scripts/ba/objects3d/armpw.3do");
        VELDRIMAX_REQUIRE_CORPUS_FILE(unit);
        const QStringList steps{unit, path("armpw.s3o"), path("armpw.vlx")};
        for (int k = 0; k < steps.size(); ++k) {
            if (k > 0) {
                const Run run = convert({steps[k - 1], steps[k]});
                // Nothing but the pictures it wrote is said.
                QVERIFY2(run.status == 0 && !run.err.contains("warning"), run.err.constData());
            }
            const Run info = convert({QStringLiteral("--info"), steps[k]});
            QCOMPARE(info.status, 0);
            // The root holds the model's two textures, shared by the parts.
            QVERIFY2(info.out.contains("\"textures\": 2, \"uv\": [")
                         && info.out.contains("\"textureSizes\": [[256, 164], [256, 164]]"),
                     info.out.left(400).constData());
        }
        QVERIFY(QFile::exists(path("armpw0.png")) && QFile::exists(path("armpw1.png")));
    }

    // The data folder is found from the program, not from where it runs: an S3O model with both
    // unit textures gets the unit program from any working directory.
    void sameResultFromAnyFolder()
    {
        buildModel();
        Mesh* root = Mesh::instance();
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        root->tex = {Gpu::current()->createTexture(picture),
                     Gpu::current()->createTexture(picture)};
        QVERIFY(root->saveS3O(path("unit.s3o")).isOk());
        const QString outputs[] = {path("unit-here.vlx"), path("unit-root.vlx")};
        QCOMPARE(runConverter({path("unit.s3o"), outputs[0]}, folder.path()).status, 0);
        QCOMPARE(runConverter({path("unit.s3o"), outputs[1]}, QStringLiteral("/")).status, 0);
        QCOMPARE(fileBytes(outputs[1]), fileBytes(outputs[0]));
        QVERIFY(root->load(outputs[1]).isOk());
        QVERIFY(root->flag & SURFACE_GLSL);
        QVERIFY(!root->fragmentProgram.isEmpty());
    }

    // Eight jobs print and write what one job does, file by file in the order of the inputs:
    // the readers keep nothing of one file that another sees. Every model of the corpus, with
    // the readers' diagnostics, in a copy of the corpus per run.
    void jobsGiveTheSameBatch()
    {
        const QString corpus = QStringLiteral(VELDRIMAX_CORPUS_DIR);
        VELDRIMAX_REQUIRE_CORPUS_FILE(corpus);
        QStringList folders;
        for (const QString& file : corpusFiles({"*.s3o", "*.3do", "*.3ds", "*.obj", "*.asc"}))
            folders << QDir(corpus).relativeFilePath(QFileInfo(file).path());
        folders.removeDuplicates();
        QTemporaryDir one, eight;
        QVERIFY(copyTree(corpus, one.path()) && copyTree(corpus, eight.path()));
        const QStringList batch = QStringList{"--verbose", "--to", "vlx", "--jobs"};
        const Run single = runConverter(batch + QStringList{"1"} + folders, one.path());
        const Run parallel = runConverter(batch + QStringList{"8"} + folders, eight.path());
        QVERIFY2(single.out.endsWith(" converted, 0 failed\n"), single.out.constData());
        QVERIFY(single.out.split(' ').first().toInt() >= 50);
        QCOMPARE(parallel.status, single.status);
        QCOMPARE(parallel.out, single.out);
        QCOMPARE(parallel.err, single.err);
        const QStringList files = filesBelow(one.path());
        QCOMPARE(filesBelow(eight.path()), files);
        for (const QString& file : files)
            QVERIFY2(fileBytes(one.filePath(file)) == fileBytes(eight.filePath(file)),
                     qPrintable(file));
    }

    // Models of one name in one folder (tank.vlx, tank.s3o) write one output: with any number of
    // jobs the first writes it and the others are refused, as with one job.
    void inputsOfOneNameGoInTurn()
    {
        buildModel();
        QTemporaryDir one, eight;
        for (const QTemporaryDir* dir : {&one, &eight}) {
            for (int k = 0; k < 8; ++k) {
                const QString base = dir->filePath(QStringLiteral("unit%1.").arg(k));
                QVERIFY(Mesh::instance()->saveVLX(base + "vlx").isOk());
                QVERIFY(Mesh::instance()->saveS3O(base + "s3o").isOk());
            }
        }
        Mesh::instance()->clearModel();
        const QStringList batch{"--to", "obj", ".", "--jobs"};
        const Run single = runConverter(batch + QStringList{"1"}, one.path());
        const Run parallel = runConverter(batch + QStringList{"8"}, eight.path());
        QCOMPARE(single.out, QByteArray("8 converted, 8 failed\n"));
        QCOMPARE(parallel.out, single.out);
        QCOMPARE(parallel.err, single.err);
        QCOMPARE(filesBelow(eight.path()), filesBelow(one.path()));
    }

    void objPiecesWritesThePieceTree()
    {
        buildModel();
        QVERIFY(Mesh::instance()->saveVLX(path("pieces.vlx")).isOk());
        const Run run =
            convert({QStringLiteral("--obj-pieces"), path("pieces.vlx"), path("pieces.obj")});
        QCOMPARE(run.status, 0);
        const QByteArray obj = fileBytes(path("pieces.obj"));
        QVERIFY2(obj.contains("\no hull,ox=2,oy=4,oz=6,p=,")
                     && obj.contains("\no turret,ox=0,oy=1,oz=0,p=hull\n"),
                 obj.constData());
        QVERIFY(Mesh::instance()->load(path("pieces.obj")).isOk());
        QCOMPARE(Mesh::instance()->child->name, QStringLiteral("turret"));
        QCOMPARE(Mesh::instance()->child->pos, Vec3(0, 0.5f, 0));
        Mesh::instance()->clearModel();
    }

    void corruptInputFailsCleanly()
    {
        QFile bad(path("bad.s3o"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a model at all, just words");
        // Closing flushes the text to disk before the other process opens the file.
        bad.close();
        const Run run = convert({path("bad.s3o"), path("never.vlx")});
        QVERIFY(run.status != 0);
        // One newline means one line of error text, which also has to name the file.
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY(run.err.contains("bad.s3o"));
        QVERIFY(run.out.isEmpty());
        // A failed read must not leave an output file behind, not even an empty one.
        QVERIFY(!QFile::exists(path("never.vlx")));
    }

    void refusesToOverwriteItsInput()
    {
        // A non-zero status is not enough: the bytes are compared to show that the file was not
        // rewritten before the refusal.
        const QByteArray before = fileBytes(path("model.vlx"));
        const Run run = convert({path("model.vlx"), path("model.vlx")});
        QVERIFY(run.status != 0);
        QCOMPARE(fileBytes(path("model.vlx")), before);
    }

    void batchGoesOnAfterAFailure()
    {
        QTemporaryDir batch;
        QVERIFY(QFile::copy(path("model.vlx"), batch.filePath("a.vlx")));
        QVERIFY(QFile::copy(path("model.vlx"), batch.filePath("b.vlx")));
        // This copy needs the bad.s3o that corruptInputFailsCleanly() wrote, so this slot cannot
        // run without that one.
        QVERIFY(QFile::copy(path("bad.s3o"), batch.filePath("c.s3o")));
        const Run run = convert({QStringLiteral("--to"), QStringLiteral("obj"), batch.path()});
        QCOMPARE(run.out, QByteArray("2 converted, 1 failed\n"));
        // One failed file makes the status of the whole batch non-zero, even though the other two
        // were converted.
        QVERIFY(run.status != 0);
        QVERIFY(QFile::exists(batch.filePath("a.obj")) && QFile::exists(batch.filePath("b.obj")));
        QVERIFY(!QFile::exists(batch.filePath("c.obj")));

        // a.obj exists from the first run, so without --force the file counts as failed. The
        // argument is a single file here, which --to takes as well as a folder.
        const Run again =
            convert({QStringLiteral("--to"), QStringLiteral("obj"), batch.filePath("a.vlx")});
        QCOMPARE(again.out, QByteArray("0 converted, 1 failed\n"));
        const Run forced = convert({QStringLiteral("--to"), QStringLiteral("obj"),
                                    QStringLiteral("--force"), batch.filePath("a.vlx")});
        QCOMPARE(forced.out, QByteArray("1 converted, 0 failed\n"));
    }

    // On a terminal a batch rewrites one line with its progress and clears it before the
    // summary; elsewhere (every other test) it prints nothing of the kind.
    void progressOnATerminal()
    {
        QTemporaryDir batch;
        QVERIFY(QFile::copy(path("model.vlx"), batch.filePath("a.vlx")));
        QVERIFY(QFile::copy(path("model.vlx"), batch.filePath("b.vlx")));
        const QString command = QStringLiteral(VELDRIMAX_BINARY_DIR "/veldrimax-convert --to obj "
                                                                    "--jobs 2 a.vlx b.vlx");
        // `script` runs the converter with a terminal for its streams.
        QProcess terminal;
        terminal.setWorkingDirectory(batch.path());
        terminal.start(QStringLiteral("script"),
                       {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
        QVERIFY(terminal.waitForFinished(60000));
        QCOMPARE(terminal.exitCode(), 0);
        QCOMPARE(terminal.readAllStandardOutput(),
                 QByteArray("\r\033[K1/2 a.vlx\r\033[K2/2 b.vlx\r\033[K2 converted, 0 failed\r\n"));
    }

    // The formats the tool reads and writes are the table's: --help lists them and --to takes
    // exactly the writable ones.
    void helpAndTargetsFollowTheFormatTable()
    {
        const Run help = convert({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        const QString text = QString::fromUtf8(help.out);
        const qsizetype readable = text.indexOf(QLatin1String("Readable:"));
        const qsizetype writable = text.indexOf(QLatin1String("Writable:"));
        // indexOf gives -1 for a missing heading. Both have to be found, in this order, before the
        // text between them can be cut out.
        QVERIFY(readable > 0 && writable > readable);
        const QString readList = text.mid(readable, writable - readable);
        // Takes just the line with the heading, so a suffix mentioned further down in the help
        // cannot pass for a writable one.
        const QString writeList = text.mid(writable, text.indexOf('\n', writable) - writable);
        for (const ModelFormat& format : modelFormats()) {
            const QString suffix = format.suffix();
            QVERIFY2(readList.contains(suffix), qPrintable(suffix));
            // Tested in both directions: a writable format has to be listed and a read-only one
            // has to be absent.
            QCOMPARE(writeList.contains(suffix), !format.readOnly());
            // The input does not exist, so no run can succeed. Status 2 means that the target was
            // refused, while another status means that it was accepted and the run went on. The
            // upper case extension checks that case is ignored.
            const Run to = convert(
                {QStringLiteral("--to"), QString(format.extension).toUpper(), path("none")});
            QCOMPARE(to.status == 2, format.readOnly());
        }
    }

    // A file with a face naming a missing vertex is read only in part: refused by default,
    // converted with --partial and a warning naming it.
    void partialFilesOnlyWithPartial()
    {
        QTemporaryDir batch;
        QFile bad(batch.filePath("one-bad-face.obj"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // OBJ counts vertices from 1, so the first face uses all three and the second names vertex
        // 9 of 3.
        bad.write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 9\n");
        bad.close();
        QVERIFY(QFile::copy(path("model.vlx"), batch.filePath("good.vlx")));
        const QString out = batch.filePath("out.vlx");

        const Run refused = convert({bad.fileName(), out});
        // A file that cannot be taken gives status 1, unlike the 2 for a command line that is
        // refused.
        QCOMPARE(refused.status, 1);
        QVERIFY(refused.err.contains("one-bad-face.obj"));
        QVERIFY(!QFile::exists(out));

        const Run taken = convert({QStringLiteral("--partial"), bad.fileName(), out});
        QCOMPARE(taken.status, 0);
        QVERIFY(taken.out.isEmpty());
        QCOMPARE(taken.err.count('\n'), 1);
        QVERIFY(taken.err.startsWith("veldrimax-convert: warning: "));
        QVERIFY(taken.err.contains("one-bad-face.obj"));
        QVERIFY(Mesh::instance()->load(out).isOk());
        // The three vertices of the good face remain, and the bad face adds none.
        QCOMPARE(Mesh::instance()->vertex.size(), size_t(3));

        // In a batch: counted as converted, with its warning.
        for (const bool partial : {false, true}) {
            // A new folder per pass: the .s3o files of the first pass would otherwise be in the
            // way of the second, which runs without --force.
            QTemporaryDir inputs;
            QVERIFY(QFile::copy(bad.fileName(), inputs.filePath("one-bad-face.obj")));
            QVERIFY(QFile::copy(path("model.vlx"), inputs.filePath("good.vlx")));
            QStringList arguments{QStringLiteral("--to"), QStringLiteral("s3o"), inputs.path()};
            if (partial)
                arguments.prepend(QStringLiteral("--partial"));
            const Run run = convert(arguments);
            // The same two files give 1 converted and 1 failed by default, and 2 converted with
            // --partial. The bad file is named on the error stream both times, but as a warning
            // just in the second case.
            QCOMPARE(run.status, partial ? 0 : 1);
            QCOMPARE(run.out,
                     partial ? QByteArray("2 converted, 0 failed\n")
                             : QByteArray("1 converted, 1 failed\n"));
            QVERIFY(run.err.contains("one-bad-face.obj"));
            QCOMPARE(run.err.contains("warning: "), partial);
            QCOMPARE(QFile::exists(inputs.filePath("one-bad-face.s3o")), partial);
        }
    }

    void versionNamesQtAndLua()
    {
        const Run run = convert({QStringLiteral("--version")});
        QCOMPARE(run.status, 0);
        static const QRegularExpression lines(QStringLiteral(
            "^veldrimax-convert \\d+\\.\\d+(\\.\\d+)?\nQt 6\\.\\d+\\.\\d+, Lua 5\\.1\\.\\d+\n$"));
        QVERIFY2(lines.match(QString::fromUtf8(run.out)).hasMatch(), run.out.constData());
    }

    void badJobCountsAreRefused_data()
    {
        QTest::addColumn<QStringList>("jobs");
        QTest::newRow("none") << QStringList{"0"};
        QTest::newRow("negative") << QStringList{"-2"};
        QTest::newRow("not a number") << QStringList{"many"};
        QTest::newRow("missing") << QStringList{};
    }
    void badJobCountsAreRefused()
    {
        QFETCH(QStringList, jobs);
        const Run run = convert(QStringList{"--to", "vlx", path("model.vlx"), "--jobs"} + jobs);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains("--jobs"), run.err.constData());
        QVERIFY(run.out.isEmpty());
    }

    // The input is missing on purpose. If the tool opened it before checking the operation, the
    // error would name missing.vlx instead of polish.
    void unknownOperationIsRefusedBeforeReading()
    {
        const Run run = convert({QStringLiteral("--op"), QStringLiteral("polish"),
                                 path("missing.vlx"), path("out.vlx")});
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.contains("polish"));
        QVERIFY(!run.err.contains("missing.vlx"));
    }

    // Refused as usage errors before anything is read or written: an empty name would read as
    // an empty model, and a scale that is not finite or 0 would write NaN or a flat model.
    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        const QString model = path("model.vlx"), out = path("refused.vlx");
        QTest::newRow("--info with an empty name") << QStringList{"--info", ""} << "empty";
        QTest::newRow("empty input") << QStringList{"", out} << "empty";
        QTest::newRow("empty output") << QStringList{model, ""} << "empty";
        QTest::newRow("batch with an empty name") << QStringList{"--to", "obj", ""} << "empty";
        QTest::newRow("empty script") << QStringList{"--script", "", model} << "--script";
        // The value of an option that ends the command line: each parser of options.
        for (const char* option : {"--jobs", "--steps", "--frames"})
            QTest::newRow(option) << QStringList{model, option}
                                  << QStringLiteral("%1 needs a value").arg(option);
        for (const char* factor : {"nan", "inf", "-inf", "0", "1e99"})
            QTest::newRow(factor) << QStringList{"--op", QStringLiteral("scale=") + factor, model,
                                                 out}
                                  << "scale";
    }
    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        const Run run = convert(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(said.toUtf8()), run.err.constData());
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(path("refused.vlx")));
    }
};

// No display is needed, as the converter is a separate process. Qt Test runs the slots in the
// order they are declared, which the files passed between them rely on.
QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
