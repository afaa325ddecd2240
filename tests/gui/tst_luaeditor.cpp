/*
 * Drives the Lua editor inside a real main window with Qt Test: it presses buttons, types commands
 * and compares the console, the highlighting, the saved bytes and a rendered frame with what is
 * expected. initTestCase makes the window once, looks up the controls that the tests share and
 * swaps the file dialogs for a stub that answers with dialogAnswer. init then resets that answer
 * and stops the stepping before each test function and data row, while the loaded script, the
 * editor's text and the root mesh carry over. Console text is read after the event loop has run,
 * and the answer to a modal box is armed before the click that opens it.
 */
#include "support/guitestmain.h"
#include "support/modalanswer.h"

#include "app/mainwindow.h"
#include "mesh/mesh.h"
#include "panels/animation.h"
#include "panels/luaeditor.h"
#include "render/gfx.h"
#include "script/luasandbox.h"
#include "script/scriptsource.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <QToolBox>

namespace {

// The smallest unit: a script is loaded, so steps run.
const QString emptyUnit = QStringLiteral("__name = 'U' U = { __piece_list = {} }\n");

// One letter per character of a highlighted line: what the highlighter made of it.
QChar formatLetter(const QTextCharFormat& format)
{
    // A format is judged by the properties it sets, not by their values, so a character without
    // highlighting is told apart from one painted in a default colour.
    const bool filled = format.hasProperty(QTextFormat::ForegroundBrush);
    const bool outlined = format.hasProperty(QTextFormat::TextOutline);
    if (!filled && !outlined)
        return QLatin1Char('.');
    // Fill and outline together fit no letter. The '?' occurs in no expected mask, so the
    // comparison fails and shows where.
    if (filled && outlined)
        return QLatin1Char('?');
    const QColor colour = filled ? format.foreground().color() : format.textOutline().color();
    // The outline width is part of the expected look: the right colour with a pen of another width
    // also gives '?'.
    if (outlined && format.textOutline().widthF() != 1.0)
        return QLatin1Char('?');
    // The fill flag belongs to the key, as colour alone is ambiguous: (127, 0, 0) is 'L' when
    // filled and 'u' when outlined.
    const QList<std::tuple<bool, QColor, char>> letters = {
        {true, QColor(127, 0, 0), 'L'},    {true, QColor(0, 127, 0), 'S'},
        {false, QColor(127, 127, 0), 'k'}, {false, QColor(0, 0, 127), 'n'},
        {false, QColor(127, 0, 0), 'u'},   {false, QColor(127, 127, 127), 'c'}};
    for (const auto& [fill, c, letter] : letters)
        if (fill == filled && c == colour)
            return QLatin1Char(letter);
    return QLatin1Char('?');
}

// Turns the highlighting of one line into a string that can be compared in one step. It reads the
// formats that the highlighter laid over the block's layout, which are separate from the character
// formats of the text itself.
QString formatMask(const QTextBlock& block)
{
    // The length of a block counts its paragraph separator, so one is taken off to get a letter
    // per visible character. An empty line gives an empty mask.
    QString mask(block.length() - 1, QLatin1Char('.'));
    // Where ranges overlap, the later one in the list overwrites the letters of the earlier one.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        for (int i = range.start; i < range.start + range.length; ++i)
            mask[i] = formatLetter(range.format);
    return mask;
}

// A yellow square of edge 2 facing the camera, drawn unlit.
Mesh* makeSquare(Mesh* part, const char* name, Vec3 pos)
{
    part->name = QLatin1String(name);
    // The corners run counter-clockwise from the lower left, seen from +z. The two triangles 0-1-2
    // and 0-2-3 share the diagonal from corner 0 to corner 2.
    part->vertex = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // One normal per vertex, so the count has to follow the vertex list above.
    part->normal.assign(4, Vec3(0, 0, 1));
    part->index = {0, 1, 2, 0, 2, 3};
    part->color = 0xFFFF00FF;
    part->flag = SURFACE_DEFINED | SURFACE_GOURAUD;
    part->pos = pos;
    // Handing the part back lets the caller link a new piece into the tree in the same expression.
    return part;
}

// A file that cannot be opened reads as empty text, with no error of its own. A relative name is
// looked up from the working directory of the test program.
QString fileText(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

} // namespace

// The Lua editor as the main window makes it: building, stepping and the console against the
// real engine, the highlighting, the files, and the template moving a model in the viewport.
class TestLuaEditor : public QObject
{
    Q_OBJECT

    MainWindow* window = nullptr;
    // This pointer and the four controls below are borrowed from the window's editor and are set
    // once in initTestCase. The suite deletes the window alone.
    LuaEditor* editor = nullptr;
    QTextEdit* code = nullptr;
    QPlainTextEdit* console = nullptr;
    QLineEdit* commandLine = nullptr;
    QPushButton* startButton = nullptr;
    // Qt removes the folder with its contents when the test object goes. Tests share it, so one
    // that needs a file to be absent has to remove it first.
    QTemporaryDir folder;
    // The file name that the stubbed dialogs return. Empty stands for a cancelled dialog, which is
    // the state init restores.
    QString dialogAnswer;
    QStringList dialogsAsked; // caption | filter

    // Finds a child at any depth by type and object name. It aborts the whole run when the name is
    // gone, because QVERIFY cannot be used in a function that returns a value and a null pointer
    // would crash later with no hint of the cause.
    template <typename T>
    T* control(const char* name) const
    {
        T* widget = editor->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    // What the console shows, once the event loop has run.
    QString consoleText() const
    {
        // Without this call a test would compare the console before the pending output had reached
        // it. Timers can fire here too, so a test that counts steps by hand must not call it in
        // between.
        QCoreApplication::processEvents();
        return console->toPlainText();
    }

    // An empty console gives a list with one empty string, not an empty list, so a size of 1 does
    // not prove that there was output.
    QStringList consoleLines() const { return consoleText().split(QLatin1Char('\n')); }

    // Replaces the whole program and presses the build button. The click runs its handlers before
    // it returns, but the console has to be read through consoleText.
    void build(const QString& text)
    {
        code->setPlainText(text);
        control<QPushButton>("buildButton")->click();
    }

    // Sends real key events, so the command goes through the line edit and its Return handling.
    // The keys add to whatever the line already holds.
    void typeCommand(const QString& command)
    {
        QTest::keyClicks(commandLine, command);
        QTest::keyClick(commandLine, Qt::Key_Return);
    }

    // The first argument of the stepped signal is the time handed to the step, in seconds. The spy
    // must hold at least one signal, as last() on an empty list is not allowed.
    float lastStep(const QSignalSpy& steps) { return steps.last().at(0).toFloat(); }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        // The passes' time limit (tested with the sandbox) reads a clock that stands still here:
        // a heavy command on a loaded machine must not run out of time in this suite.
        ORVA::setSandboxClock([] { return qint64(0); });
        // The window has to exist before LuaEditor::instance() is asked for, since the suite makes
        // no editor of its own.
        window = new MainWindow;
        editor = LuaEditor::instance();
        QVERIFY(editor);
        QVERIFY(editor->isWindow());
        QCOMPARE(editor->width(), 600);
        code = control<QTextEdit>("codeEditor");
        console = control<QPlainTextEdit>("consoleView");
        commandLine = control<QLineEdit>("commandLine");
        startButton = control<QPushButton>("startButton");
        QCOMPARE(code->lineWrapMode(), QTextEdit::NoWrap);
        QCOMPARE(code->tabStopDistance(), 23.0);
        QVERIFY(console->isReadOnly());
        QCOMPARE(console->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::black));
        QCOMPARE(console->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::gray));
        for (const char* name : {"buildButton", "startButton", "stepButton"})
            QCOMPARE(control<QPushButton>(name)->maximumWidth(), 100);
        // The stub reads dialogAnswer at the time of the call, so a test can set it at any point
        // before its click. It also notes the caption and filter, which lets a test check which
        // dialogs came up and in what order.
        auto dialog = [this](const QString& caption, const QString& filter) {
            dialogsAsked << caption + QLatin1Char('|') + filter;
            return dialogAnswer;
        };
        editor->askOpenFileName = dialog;
        editor->askSaveFileName = dialog;
        window->resize(1100, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The dock's button opens the editor.
        Animation::instance()->findChild<QPushButton*>(QStringLiteral("luaEditor"))->click();
        // Keyboard and rendering tests need the editor on screen, so the setup ends once the
        // window system has exposed it.
        QVERIFY(QTest::qWaitForWindowExposed(editor));
    }

    void cleanupTestCase() { delete window; }

    // Qt Test calls this before every test function and every data row. Unchecking the button here
    // also stops the steps of a test that failed and returned early, so they cannot leak into the
    // next one.
    void init()
    {
        dialogsAsked.clear();
        dialogAnswer.clear();
        startButton->setChecked(false);
    }

    void buildShowsItsLinesInOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("firstLines"); // each the start of a line
        QTest::newRow("a unit that logs markup")
            << emptyUnit + QStringLiteral("logmsg('<b>x</b>')")
            << QStringList{"[info] building Lua code", "[info] [lua] <b>x</b>", "[info] done"};
        QTest::newRow("no unit") << QStringLiteral("x = 1")
                                 << QStringList{"[info] building Lua code",
                                                "[error] [lua] could not find the unit structure!",
                                                "[info] done"};
        // The parser's message is spread over several console lines. The list covers how they
        // begin, and the closing "[info] done" is checked for all rows in the test itself.
        QTest::newRow("compile error: the message, then the lines where it is")
            << QStringLiteral("x = = 1")
            << QStringList{"[info] building Lua code",
                           "[error] [lua] [string \"test\"]:", "[error] "};
    }

    // A line is put on the console just before the build and no event is handled in between. It
    // must be gone afterwards, so a build has to drop both the text shown and the text still
    // waiting.
    void buildShowsItsLinesInOrder()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, firstLines);
        editor->appendToConsole(QStringLiteral("before the build"));
        build(text);
        const QStringList lines = consoleLines();
        // Checked before the loop, which would otherwise index past the end when a build prints
        // too little.
        QVERIFY2(lines.size() >= firstLines.size(), qPrintable(lines.join('\n')));
        for (int i = 0; i < firstLines.size(); ++i)
            QVERIFY2(lines[i].startsWith(firstLines[i]), qPrintable(lines[i]));
        QCOMPARE(lines.last(), QStringLiteral("[info] done"));
        QVERIFY(!consoleText().contains(QStringLiteral("before the build")));
    }

    void stepWithoutScriptShowsNothing()
    {
        build(QStringLiteral("x = 1")); // fails: no script is loaded
        consoleText();                  // the build's lines shown
        console->clear();
        // The spy is made after the failed build, so a count of zero speaks for the click on
        // "&Step" alone.
        QSignalSpy steps(editor, &LuaEditor::stepped);
        control<QPushButton>("stepButton")->click();
        QCOMPARE(consoleText(), QString());
        QCOMPARE(steps.count(), 0);
    }

    void startStepsUntilStopped()
    {
        build(emptyUnit);
        QSignalSpy steps(editor, &LuaEditor::stepped);
        QCOMPARE(startButton->text(), LuaEditor::tr("&Start"));
        startButton->click();
        QCOMPARE(startButton->text(), LuaEditor::tr("&Stop"));
        // Polls while the event loop runs, so the timer can fire. It gives up after Qt's time
        // limit rather than hanging when no step comes.
        QTRY_VERIFY(steps.count() >= 3);
        startButton->click();
        QCOMPARE(startButton->text(), LuaEditor::tr("&Start"));
        const int stepsRun = steps.count();
        // Five intervals are long enough for a timer that was left running to add steps, which the
        // unchanged count then rules out.
        QTest::qWait(5 * LuaEditor::STEP_INTERVAL);
        QCOMPARE(steps.count(), stepsRun);
    }

    // The close must act as a press on "&Stop": the button is unchecked, its label is back and no
    // step follows, although nothing clicked it.
    void closingTheWindowStopsTheSteps()
    {
        build(emptyUnit);
        QSignalSpy steps(editor, &LuaEditor::stepped);
        startButton->click();
        QTRY_VERIFY(steps.count() >= 1);
        editor->close();
        QVERIFY(!startButton->isChecked());
        QCOMPARE(startButton->text(), LuaEditor::tr("&Start"));
        const int stepsRun = steps.count();
        QTest::qWait(5 * LuaEditor::STEP_INTERVAL);
        QCOMPARE(steps.count(), stepsRun);
        // Later tests type into this window and grab frames beside it, so it is opened again and
        // awaited.
        editor->showEditor();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
    }

    // Steps called straight, with time passing in between and no event handled, so the timer
    // itself adds none.
    void firstStepAfterBuildOrPauseIsOneInterval()
    {
        // STEP_INTERVAL is in milliseconds and the step's time in seconds, hence the factor.
        const float interval = LuaEditor::STEP_INTERVAL * 0.001f;
        build(emptyUnit);
        QSignalSpy steps(editor, &LuaEditor::stepped);
        // Checking the button starts the stepping without waiting for a tick. The calls below run
        // the steps themselves, and the timer stays silent because the event loop does not run.
        startButton->setChecked(true);
        editor->runLuaCode();
        QCOMPARE(lastStep(steps), interval);
        // Sleeping blocks the thread, so real time passes with no event handled. The next step
        // must then report at least the 0.08 seconds that went by, not the fixed interval.
        QThread::msleep(80);
        editor->runLuaCode();
        QVERIFY2(lastStep(steps) >= 0.08f, qPrintable(QString::number(lastStep(steps))));

        startButton->setChecked(false); // a pause
        // These 0.2 seconds belong to the pause. If they reached the script as one step, a model
        // would jump when it is stepped or started again.
        QThread::msleep(200);
        editor->runLuaCode();
        QCOMPARE(lastStep(steps), interval); // "&Step" while stopped
        startButton->setChecked(true);
        editor->runLuaCode();
        QCOMPARE(lastStep(steps), interval);

        QThread::msleep(80);
        // The 80 ms before this line ran under the old script. A build restarts the measuring, so
        // the first step of the new script gets one interval again although the button stayed
        // checked.
        build(emptyUnit);
        editor->runLuaCode();
        QCOMPARE(lastStep(steps), interval);
        startButton->setChecked(false);
    }

    void commandIsEchoedBeforeItsOutput_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("output");
        // Shows that a console command runs in the context of the loaded unit: this is the first
        // entry of __units and carries the ID 0.
        QTest::newRow("this is the unit")
            << QStringLiteral("logmsg(tostring(this == __units[0] and this.unitID == 0))")
            << QStringLiteral("[info] [lua] true");
        QTest::newRow("run error")
            << QStringLiteral("nosuch()")
            << QStringLiteral("[error] [lua] [string \"user command\"]:1: attempt to call global "
                              "'nosuch' (a nil value)");
    }

    void commandIsEchoedBeforeItsOutput()
    {
        QFETCH(QString, command);
        QFETCH(QString, output);
        build(emptyUnit);
        // The order matters: lines still pending when the console is cleared would turn up after
        // it, mixed with the command's own output.
        consoleText(); // the build's lines shown
        console->clear();
        typeCommand(command);
        // Exactly two lines are allowed, the echo and then the output. The extra parentheses keep
        // the comma in the braces from splitting the macro's arguments.
        QCOMPARE(consoleLines(), (QStringList{command, output}));
        QCOMPARE(commandLine->text(), QString());
    }

    void consoleKeepsTheLastLines()
    {
        build(emptyUnit);
        // With N as CONSOLE_LINES, the loop logs the numbers 1 to N + 50. The last N lines are
        // then 51 to N + 50, and the echo of the command has dropped out at the top with the first
        // 50.
        typeCommand(
            QStringLiteral("for i = 1, %1 do logmsg(i) end").arg(LuaEditor::CONSOLE_LINES + 50));
        const QStringList lines = consoleLines();
        QCOMPARE(lines.size(), LuaEditor::CONSOLE_LINES);
        QCOMPARE(lines.first(), QStringLiteral("[info] [lua] 51"));
        QCOMPARE(lines.last(),
                 QStringLiteral("[info] [lua] %1").arg(LuaEditor::CONSOLE_LINES + 50));
    }

    void consoleKeepsTheLastCharacters()
    {
        build(emptyUnit);
        // Doubling 'x' 14 times gives 16384 characters, so 200 messages come to more than three
        // million before any cut. Both limits are met at once: the one on a message and the one on
        // the console.
        typeCommand(QStringLiteral("local s = 'x' for i = 1, 14 do s = s .. s end "
                                   "for i = 1, 200 do logmsg(i .. s) end"));
        const QString text = consoleText();
        QVERIFY(text.size() <= LuaEditor::CONSOLE_CHARACTERS);
        const QStringList lines = consoleLines();
        // Guards against trimming too much: the limit on characters has to leave a useful amount
        // of recent output.
        QVERIFY(lines.size() > 50);
        QVERIFY(lines.last().startsWith(QStringLiteral("[info] [lua] 200xxx")));
        for (const QString& line : lines) {
            // Holds for all lines that are left, so the echo of the command, which has no such
            // ending, must have been dropped. The allowance of 50 below leaves room for the prefix
            // and this note.
            QVERIFY(line.endsWith(QStringLiteral(" more characters]")));
            QVERIFY(line.size() < ORVA::MAX_MESSAGE_LENGTH + 50);
        }
    }

    // Letters: L local (dark red), S string (green), filled; outlines: k keyword, n include or
    // constant, u unit name, c comment; . nothing.
    void highlighting_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("mask");
        // The string rule colours from the quote at character 10, then the comment rule takes over
        // at the hyphens at 12 and runs to the end of the line. That leaves two S and twelve c.
        QTest::newRow("two hyphens in a string start a comment")
            << QStringLiteral("local s = \"a--b\" -- note")
            << QStringLiteral("LLLLL.....SScccccccccccc");
        QTest::newRow("keywords") << QStringLiteral("if x then return end")
                                  << QStringLiteral("kk...kkkk.kkkkkk.kkk");
        QTest::newRow("words holding keywords")
            << QStringLiteral("locals endif") << QStringLiteral("............");
        QTest::newRow("include") << QStringLiteral("#include \"lib.lua\"")
                                 << QStringLiteral("nnnnnnnn.SSSSSSSSS");
        QTest::newRow("include not first")
            << QStringLiteral(" #include") << QStringLiteral(".........");
        // Names count as whole words: this, x_axis and __this are marked, while thisone stays
        // plain although it begins with this.
        QTest::newRow("unit names") << QStringLiteral("turn(this, x_axis, __this, thisone)")
                                    << QStringLiteral(".....uuuu..uuuuuu..uuuuuu..........");
        // The 2 in v2 is part of a name and stays plain, whereas 0x12 is marked as one number with
        // its prefix.
        QTest::newRow("constants") << QStringLiteral("v2 = {false, 42, 0x12, nil}")
                                   << QStringLiteral("......nnnnn..nn..nnnn..nnn.");
        QTest::newRow("comment over keywords")
            << QStringLiteral("-- end of if") << QStringLiteral("cccccccccccc");
        // A string ends at the next quote. A match that ran to the last quote would colour the
        // dots between the two as well.
        QTest::newRow("two strings")
            << QStringLiteral("a = \"x\" .. \"y\"") << QStringLiteral("....SSS....SSS");
    }

    void highlighting()
    {
        QFETCH(QString, line);
        QFETCH(QString, mask);
        // The line between others: nothing carries over from one line to the next.
        code->setPlainText(QStringLiteral("s = \"open\nx = 1 --\n") + line + QStringLiteral("\n"));
        // Blocks count from 0, so number 2 is the line under test. The lines above it leave a
        // quote and a comment open on purpose.
        QCOMPARE(formatMask(code->document()->findBlockByNumber(2)), mask);
    }

    void noToTheTemplateChangesNothing()
    {
        code->setPlainText(QStringLiteral("x = 1"));
        // Has to be armed before the click, because the click does not return until the question
        // has been answered.
        auto answer = answerNextModal(QDialogButtonBox::No);
        control<QPushButton>("templateButton")->click();
        QVERIFY(answer->seen);
        QCOMPARE(answer->title, LuaEditor::tr("Are you sure?"));
        QCOMPARE(answer->text,
                 LuaEditor::tr("Load the template? If not saved, current code will be lost."));
        QCOMPARE(code->toPlainText(), QStringLiteral("x = 1"));
    }

    void missingTemplateIsReported()
    {
        code->setPlainText(QStringLiteral("x = 1"));
        // The temporary folder holds no scripts/template.lua, so the read fails after the user has
        // agreed to lose the code.
        ORVA::setDataFolder(folder.path());
        auto question = answerNextModal(QDialogButtonBox::Yes);
        // The error box opens once the question is answered.
        std::unique_ptr<ModalAnswer> error;
        QTimer arming;
        // The click below blocks while both boxes come and go, so the second answer is armed from
        // a timer that fires inside the first box's event loop. The test on error keeps it from
        // being armed twice.
        connect(&arming, &QTimer::timeout, [&] {
            if (question->seen && !error)
                error = answerNextModal(QDialogButtonBox::Ok);
        });
        arming.start(5);
        control<QPushButton>("templateButton")->click();
        // Put back before the checks: a failing check returns at once and would leave the later
        // tests with the wrong folder.
        ORVA::setDataFolder(QString());
        QVERIFY(question->seen);
        QVERIFY(error && error->seen);
        QCOMPARE(error->title, LuaEditor::tr("Error opening file"));
        QCOMPARE(error->text,
                 LuaEditor::tr("Error: could not read file %1")
                     .arg(QDir(folder.path()).filePath("scripts/template.lua")));
        QCOMPARE(code->toPlainText(), QStringLiteral("x = 1"));
    }

    // A modder's first session: the template against a model with its pieces, built, started,
    // and the model moving in the viewport on the scripting page of the animation mode.
    void templateMovesTheModel()
    {
        Mesh* root = Mesh::instance();
        root->clearModel();
        makeSquare(root, "body", {0, 0, 0});
        // The head spins from the build on: out of sight, it leaves the frame still until
        // "&Start" (the body's walk moves it up).
        root->child = makeSquare(new Mesh, "head", {0, 300, 0});
        // The pieces form a list: head is the first child, and the legs hang on it as siblings
        // through next. The names have to match what the template looks up.
        root->child->next = makeSquare(new Mesh, "left_leg", {-3, -3, 0});
        root->child->next->next = makeSquare(new Mesh, "right_leg", {3, -3, 0});
        root->computeInfo();
        auto answer = answerNextModal(QDialogButtonBox::Yes);
        control<QPushButton>("templateButton")->click();
        QVERIFY(answer->seen);
        QCOMPARE(code->toPlainText(), fileText(QStringLiteral("scripts/template.lua")));
        control<QPushButton>("buildButton")->click();
        QCOMPARE(consoleText().count(QStringLiteral("[error]")), 0);
        QCOMPARE(consoleLines().last(), QStringLiteral("[info] done"));

        Gfx* gfx = Gfx::instance();
        Animation::instance()->findChild<QToolBox*>()->setCurrentIndex(1);
        QVERIFY(gfx->scriptAnimation());
        window->setAnimateMode();
        const QImage atRest = gfx->grabFramebuffer();
        // The picture must stay the same for a while after the build. This shows that the body's
        // motion waits for "&Start" and that two grabs of a still scene are equal.
        QTest::qWait(100);
        QCOMPARE(gfx->grabFramebuffer(), atRest);
        Mesh* leftLeg = root->getPieceByName(QStringLiteral("left_leg"));
        QCOMPARE(leftLeg->axis[0].angle, 0.0f);
        startButton->click();
        // Waits for both a turned leg and a raised body, with margins large enough for the change
        // to show in the picture.
        QTRY_VERIFY(leftLeg->axis[0].angle > 5.0f && root->axis[1].pos > 0.3f);
        const QImage moved = gfx->grabFramebuffer();
        QVERIFY(moved != atRest);
        startButton->click();
        // The view mode and the first page are restored by hand, as init does not touch them.
        window->setViewMode();
        Animation::instance()->findChild<QToolBox*>()->setCurrentIndex(0);
    }

    void saveAndLoadLatin1()
    {
        const QString name = folder.filePath(QStringLiteral("unit.lua"));
        dialogAnswer = name;
        code->setPlainText(QStringLiteral("-- caf\u00e9\nx = 1\n"));
        control<QPushButton>("saveButton")->click();
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The accented letter must be the single byte E9, as in Latin-1. In UTF-8 it would take
        // two bytes.
        QCOMPARE(file.readAll(), QByteArray("-- caf\xe9\nx = 1\n"));
        file.close();

        // The data has a zero byte in the middle. Loading is expected to end there, so the line
        // with y does not reach the editor.
        static const char cut[] = "x = '\xe9'\n\0y = 2\n";
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given explicitly because of that zero byte. One is taken off for the
        // terminator that the compiler adds to the literal.
        file.write(cut, sizeof cut - 1);
        file.close();
        control<QPushButton>("loadButton")->click();
        QCOMPARE(code->toPlainText(), QStringLiteral("x = '\u00e9'\n"));
        const QString filter = LuaEditor::tr("all files(*.*);;Lua programs(*.lua)");
        QCOMPARE(dialogsAsked,
                 (QStringList{LuaEditor::tr("save Lua progam as") + '|' + filter,
                              LuaEditor::tr("load Lua progam") + '|' + filter}));
    }

    // A character Latin-1 cannot hold is not saved as "?": nothing is written, and the
    // message names it and its line.
    void aTextLatin1CannotHoldIsRefused()
    {
        const QString name = folder.filePath(QStringLiteral("unit.lua"));
        // The test before this one may have left a file of the same name, which would make the
        // final check for absence meaningless.
        QFile::remove(name);
        dialogAnswer = name;
        code->setPlainText(QStringLiteral("-- caf\u00e9\nx = '\u0447'\n"));
        const auto answer = answerNextModal(QDialogButtonBox::Ok);
        control<QPushButton>("saveButton")->click();
        QVERIFY(answer->seen);
        QCOMPARE(answer->title, QStringLiteral("Program not saved"));
        QCOMPARE(answer->text,
                 QStringLiteral("Nothing was saved: a program file holds Latin-1 text only, and "
                                "the character \"\u0447\" (U+0447) on line 2 is not Latin-1."));
        QVERIFY(!QFile::exists(name));
    }

    void fileErrors_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: no message box
        // The folder in this path does not exist, so the same name fails for writing and for
        // reading.
        const QString missing = folder.filePath(QStringLiteral("no folder/unit.lua"));
        QTest::newRow("save into a missing folder")
            << "saveButton" << missing
            << LuaEditor::tr("Error: could not open file %1 for writing").arg(missing);
        QTest::newRow("load a missing file")
            << "loadButton" << missing
            << LuaEditor::tr("Error: could not read file %1").arg(missing);
        QTest::newRow("save cancelled") << "saveButton" << QString() << QString();
        QTest::newRow("load cancelled") << "loadButton" << QString() << QString();
    }

    void fileErrors()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, message);
        code->setPlainText(QStringLiteral("x = 1"));
        dialogAnswer = name;
        std::unique_ptr<ModalAnswer> answer;
        // An answer is armed just for the rows that expect a box. One left waiting after a
        // cancelled dialog could press a button in a later test.
        if (!message.isEmpty())
            answer = answerNextModal(QDialogButtonBox::Ok);
        control<QPushButton>(qPrintable(button))->click();
        if (answer) {
            QVERIFY(answer->seen);
            QCOMPARE(answer->title, LuaEditor::tr("Error opening file"));
            QCOMPARE(answer->text, message);
        }
        // Neither a failed load nor a cancelled one may touch the program in the editor.
        QCOMPARE(code->toPlainText(), QStringLiteral("x = 1"));
        QVERIFY(!QFile::exists(name) || name.isEmpty());
    }
};

// The class with Q_OBJECT is declared in a source file, not a header, so moc's output has to be
// included below, once the class is complete.
VELDRIMAX_GUI_TEST_MAIN(TestLuaEditor)
#include "tst_luaeditor.moc"
