/*
 * Turns the command line into one job: a help or version text, a batch, a run with a script or a
 * game script, or a single file converted or described. parse() fills an Options and refuses
 * combinations that do not fit; runConverter() then picks the job and relies on the file counts
 * parse() has checked. The work passes through the current Mesh: readModel() loads it and applies
 * the operations, writeModel() saves it, so reading has to come first. Failures travel back as
 * false, with their message already printed, and end as the exit status.
 */
#include "converter.h"

#include "batch.h"
#include "gamescriptoptions.h"
#include "heldlines.h"
#include "modelinfo.h"
#include "operations.h"
#include "optionvalue.h"
#include "quietreaders.h"
#include "scriptoptions.h"

#include "formats/modelfiles.h"
#include "formats/modelformats.h"
#include "formats/objexport.h"
#include "formats/readermessages.h"
#include "mesh/mesh.h"
#include "script/programversion.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace {

// runConverter() fills %1 to %5, so a new "%" followed by a digit in this text would count as a
// placeholder. %4 and %5 stand directly before the --force line: the texts put there must end with
// a line break of their own.
const char* const helpText = R"(Usage:
  veldrimax-convert [options] IN OUT
  veldrimax-convert [options] --info IN
  veldrimax-convert [options] --to EXT IN... | FOLDER...
  veldrimax-convert [options] --script FILE [--info] IN [OUT]
  veldrimax-convert [options] --game-script [FILE] [--call NAME[=ARGS]]... [--frames N]
                    [--info] IN

Reads model files with the editor's own readers and writes them with its own writers.

  IN OUT          convert IN into OUT; the formats come from the extensions.
                  Readable: %1   Writable: %2
  --info IN       print the model read from IN as one JSON object on standard output
  --to EXT        convert every IN (or every readable model file directly in a FOLDER) into
                  a file with extension EXT beside it; go on after a failure and end with
                  the line "N converted, M failed"
  --op NAME[=V]   apply an operation after reading, as the editor's command does; may be
                  repeated, applied in order: %3
%4%5  --force         with --to, overwrite existing outputs
  --jobs N        with --to, convert N files at a time (default: one per processor core);
                  the output is the same for any N
  --obj-pieces    write OBJ files with the piece tree in their object names, as the OBJ <->
                  S3O tools of the community read and write them (o NAME,ox=,oy=,oz=,p=PARENT),
                  in S3O units
  --partial       also convert a file that could be read only in part (faces naming missing
                  vertices, say): write what was read and print the reader's message as a
                  warning on standard error; with --to it counts as converted
  --verbose       pass the readers' and writers' diagnostics on to standard error
  --help          show this text
  --version       show the program's version and those of Qt and Lua

Exit status: 0 on success, 1 when a conversion failed, a script did not build or a game
script could not be found or read, 2 on a usage error. A failed conversion prints one line
on standard error and leaves OUT as it was. A script's console messages go to standard
error, one per line.
)";

// Filled by parse() and only read afterwards. The threads of a batch share one Options by
// reference, so a conversion must not change it.
struct Options
{
    bool help = false;
    bool version = false;
    bool info = false;
    bool force = false;
    bool partial = false;
    bool objPieces = false;
    // An upper limit: convertEach() lowers it to the number of inputs, so 3 files on 8 cores use 3
    // threads.
    int jobs = QThread::idealThreadCount();
    QString to;
    QStringList files;
    QList<Operation> operations;
    ScriptOptions script;
    GameScriptOptions game;
};

// The extensions of the formats that are readable, or writable, as ".vlx .s3o ...".
QString suffixes(bool writable)
{
    QStringList list;
    for (const ModelFormat& format : modelFormats())
        if (!writable || !format.readOnly())
            list << format.suffix();
    return list.join(QLatin1Char(' '));
}

// The format that writes `file`, by its extension; null when none does.
const ModelFormat* writerFor(const QString& file)
{
    // suffix() is the text after the last dot, so "tank.old.s3o" is looked up as "s3o".
    const ModelFormat* format = modelFormatNamed(QFileInfo(file).suffix());
    return format && !format->readOnly() ? format : nullptr;
}

void printError(const QString& message)
{
    printLine(QStringLiteral("veldrimax-convert: ") + message);
}

// With a script: IN, and OUT if the model is to be written; no batch.
bool checkScriptUsage(const Options& options, QString& error)
{
    // The first test is needed because the script options count as given even when --script itself
    // is absent. The result is read off `error`, which therefore has to be empty on entry; parse()
    // stops at the first error, so it is.
    if (options.script.script.isEmpty())
        error = QStringLiteral("--lua, --steps and --dt need --script");
    else if (options.game.given)
        error = QStringLiteral("--script cannot be used with --game-script");
    else if (!options.to.isEmpty())
        error = QStringLiteral("--script cannot be used with --to");
    else if (options.files.isEmpty() || options.files.size() > 2)
        error = QStringLiteral("wrong number of files (see --help)");
    return error.isEmpty();
}

// With a game script: the model IN alone.
bool checkGameScriptUsage(const Options& options, QString& error)
{
    if (!options.to.isEmpty())
        error = QStringLiteral("--game-script cannot be used with --to");
    else if (options.files.size() != 1)
        error = QStringLiteral("wrong number of files (see --help)");
    return error.isEmpty();
}

// What a writer wrote besides the output (pictures, say).
void printNote(const QString& message)
{
    printLine(QStringLiteral("veldrimax-convert: ") + message);
}

void printWarning(const QString& message)
{
    printLine(QStringLiteral("veldrimax-convert: warning: ") + message);
}

// Reads the words from left to right, starting after the program's name, and stops at the first
// error. Checks that concern several options wait until the loop is over, so the order in which
// options are written does not matter to them.
bool parse(const QStringList& arguments, Options& options, QString& error)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Works on the loop's own index, so that a value taken from the next word is not read
        // again as an option or a file.
        auto value = [&](QString& into) { return takeOptionValue(arguments, i, into, error); };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            options.help = true;
        } else if (a == QLatin1String("--version")) {
            options.version = true;
        } else if (a == QLatin1String("--info")) {
            options.info = true;
        } else if (a == QLatin1String("--force")) {
            options.force = true;
        } else if (a == QLatin1String("--partial")) {
            options.partial = true;
        } else if (a == QLatin1String("--obj-pieces")) {
            options.objPieces = true;
        } else if (a == QLatin1String("--jobs")) {
            QString text;
            if (!value(text))
                return false;
            bool ok;
            options.jobs = text.toInt(&ok);
            // "four" fails the conversion and "0" or "-2" the range; with no jobs at all
            // convertEach() would still convert, one file at a time.
            if (!ok || options.jobs < 1) {
                error = QStringLiteral("--jobs needs a whole number of files, 1 or more");
                return false;
            }
        } else if (a == QLatin1String("--verbose")) {
            // Takes effect at once instead of being noted in Options, so it holds for whichever
            // job is chosen later.
            setReaderDiagnostics(true);
        } else if (a == QLatin1String("--to")) {
            if (!value(options.to))
                return false;
            // Checked while parsing, so that a batch with an unwritable extension ends as a usage
            // error before a file is read.
            const ModelFormat* format = modelFormatNamed(options.to);
            if (!format || format->readOnly()) {
                error = QStringLiteral("cannot write .%1 files").arg(options.to);
                return false;
            }
            // From here on the format table's spelling is used, not the user's: it becomes the
            // extension of the output names.
            options.to = QLatin1String(format->extension);
        } else if (a == QLatin1String("--op")) {
            QString text;
            Operation operation;
            if (!value(text) || !parseOperation(text, operation, error))
                return false;
            options.operations << operation;
        } else if (options.script.take(arguments, i, error)
                   || options.game.take(arguments, i, error)) {
            // take() also returns true for an option of its own whose value is bad, so the error
            // text has to tell success from failure. Without this test the bad value would pass
            // unnoticed and the loop would go on.
            if (!error.isEmpty())
                return false;
        } else if (a.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else {
            // A word with a single dash that no branch above takes lands here too and counts as a
            // file name.
            options.files << a;
        }
    }
    // Help and version need no files, so the checks below are skipped. A bad option anywhere on
    // the line has already ended in an error by now.
    if (options.help || options.version)
        return true;
    // An empty name would read as an empty model and write nowhere.
    if (options.files.contains(QString())) {
        error = QStringLiteral("a file name is empty");
        return false;
    }
    // Tested before the game script: when both are given, checkScriptUsage() is the one that
    // reports the conflict.
    if (options.script.given)
        return checkScriptUsage(options, error);
    if (options.game.given)
        return checkGameScriptUsage(options, error);
    // Without --to the count must be exact, 1 with --info and 2 (IN and OUT) otherwise. With --to
    // one name is enough, since it may be a folder.
    const int wanted = options.info ? 1 : 2;
    if (options.to.isEmpty() ? options.files.size() != wanted : options.files.isEmpty()) {
        error = QStringLiteral("wrong number of files (see --help)");
        return false;
    }
    return true;
}

// Reads `in` into the model and applies the operations; false (with the message printed)
// when the model could not be read whole, unless a partial read is taken (then the message
// is printed as a warning).
bool readModel(const QString& in, const Options& options)
{
    Mesh* root = Mesh::instance();
    const Outcome outcome = withQuietReaders([&] { return root->load(in); });
    // A partial read passes only with --partial; other failures are refused with or without it.
    const bool taken = outcome.isOk() || (outcome.status == Outcome::Partial && options.partial);
    if (!taken) {
        printError(ReaderMessages::namingFile(in, outcome.message));
        return false;
    }
    if (!outcome.isOk())
        printWarning(ReaderMessages::namingFile(in, outcome.message));
    for (const QString& texture : outcome.missingTextures)
        printWarning(QStringLiteral("%1: texture not found: %2").arg(in, texture));
    // The operations change the same model one after another, so each works on the result of those
    // before it and their order matters.
    for (const Operation& operation : options.operations)
        operation.apply(root, operation.value);
    return true;
}

// Writes the current model. The caller must have read one and must have checked writerFor(out):
// the format is used here without a test for null, and both convert() and runWithScript() test it
// first.
bool writeModel(const QString& out, const Options& options)
{
    // Has to come before the writer runs, since afterwards the source would already be replaced.
    // The check concerns the files of the model just read, so it cannot be made before reading.
    if (ModelFiles::contains(out)) {
        printError(
            QStringLiteral("%1: would overwrite the model or a texture it was read from").arg(out));
        return false;
    }
    Mesh* root = Mesh::instance();
    const ModelFormat* format = writerFor(out);
    const Outcome outcome = withQuietReaders([&] {
        // --obj-pieces changes the OBJ writer alone; for another format it has no effect and the
        // format's own member function of Mesh is called.
        return options.objPieces && format == modelFormatNamed(QStringLiteral("obj"))
            ? writeOBJ(*root, out, {true})
            : (root->*format->write)(out);
    });
    if (!outcome.isOk()) {
        printError(outcome.message);
        return false;
    }
    for (const QString& note : outcome.notes)
        printNote(note);
    for (const QString& warning : outcome.warnings)
        printWarning(QStringLiteral("%1: %2").arg(out, warning));
    return true;
}

bool convert(const QString& in, const QString& out, const Options& options)
{
    // The output format is checked first, so a wrong extension costs no reading. After a failed
    // read the writer is not reached and OUT stays untouched.
    if (!writerFor(out)) {
        printError(QStringLiteral("%1: cannot write .%2 files").arg(out, QFileInfo(out).suffix()));
        return false;
    }
    return readModel(in, options) && writeModel(out, options);
}

// Files named directly are taken as they are, even missing or unreadable ones, so they show up as
// failures in the count. Files found in a folder are filtered by extension, and subfolders are not
// entered. A file named both ways is listed twice.
QStringList batchInputs(const QStringList& files)
{
    QStringList inputs;
    for (const QString& file : files) {
        if (!QFileInfo(file).isDir()) {
            inputs << file;
            continue;
        }
        const QDir folder(file);
        const QFileInfoList entries =
            folder.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries)
            if (modelFormatNamed(entry.suffix()))
                inputs << entry.filePath();
    }
    return inputs;
}

// Converts `in` into a file of the batch's format beside it.
bool convertBeside(const QString& in, const Options& options)
{
    // completeBaseName() drops the last extension only: "tank.v2.obj" with --to s3o gives
    // "tank.v2.s3o". An existing output is refused here, before the input is read.
    const QFileInfo info(in);
    const QString out =
        info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + options.to);
    if (QFileInfo::exists(out) && !options.force) {
        printError(QStringLiteral("%1: exists already (use --force to overwrite it)").arg(out));
        return false;
    }
    return convert(in, out, options);
}

// Inputs are grouped by their lower-case base name, so "Tank.obj" and "tank.s3o" share the key
// "tank" and are converted in turn, never at the same time. Otherwise two threads could write the
// same output or check for it while the other is creating it.
int convertBatch(const Options& options)
{
    const QStringList inputs = batchInputs(options.files);
    int converted;
    {
        // Covers the whole batch and ends with this block, before the summary is printed.
        const QuietReaders quiet;
        // The output, its material file and its pictures (beside it or in the game's texture
        // folder) are all named after the input's base name.
        converted = convertEach(
            inputs, options.jobs, [&](const QString& in) { return convertBeside(in, options); },
            [](const QString& in) { return QFileInfo(in).completeBaseName().toLower(); });
    }
    // With 5 inputs and 3 converted this prints "3 converted, 2 failed" and gives 1. A folder
    // without model files gives two zeros and status 0.
    const int failed = int(inputs.size()) - converted;
    std::printf("%d converted, %d failed\n", converted, failed);
    return failed > 0 ? 1 : 0;
}

// Reads IN, builds and runs the script, then prints the model (--info) and writes OUT.
int runWithScript(const Options& options)
{
    const QString& in = options.files[0];
    // The script starts after the operations have been applied, and not at all when the model was
    // not taken.
    if (!readModel(in, options) || !runScript(options.script))
        return 1;
    if (options.info) {
        printInfo(modelInfoJson(in, Mesh::instance(), true));
    }
    if (options.files.size() < 2)
        return 0;
    const QString& out = options.files[1];
    // Reached after the script has run and --info has printed, so a wrong extension of OUT does
    // not suppress their output, though the status is 1.
    if (!writerFor(out)) {
        printError(QStringLiteral("%1: cannot write .%2 files").arg(out, QFileInfo(out).suffix()));
        return 1;
    }
    return writeModel(out, options) ? 0 : 1;
}

} // namespace

int runConverter(const QStringList& arguments)
{
    Options options;
    QString error;
    if (!parse(arguments, options, error)) {
        printError(error);
        return 2;
    }
    if (options.help) {
        // One arg() call with all five texts replaces the placeholders in a single pass, so a "%1"
        // inside an inserted text would stay as it is.
        const QString help = QString::fromUtf8(helpText).arg(
            suffixes(false), suffixes(true), operationNames().join(QStringLiteral(", ")),
            QString::fromUtf8(scriptHelpText), QString::fromUtf8(gameScriptHelpText));
        std::fputs(qUtf8Printable(help), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", qUtf8Printable(versionLines(QStringLiteral("veldrimax-convert"))));
        return 0;
    }
    // parse() has refused --to together with either kind of script, so testing it first hides
    // neither of them.
    if (!options.to.isEmpty())
        return convertBatch(options);
    if (options.script.given)
        return runWithScript(options);
    if (options.game.given)
        return readModel(options.files[0], options)
            ? runGameScript(options.game, options.files[0], options.info)
            : 1;
    if (options.info) {
        if (!readModel(options.files[0], options))
            return 1;
        printInfo(modelInfoJson(options.files[0], Mesh::instance()));
        return 0;
    }
    return convert(options.files[0], options.files[1], options) ? 0 : 1;
}
