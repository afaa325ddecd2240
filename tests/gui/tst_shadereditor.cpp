/*
 * Tests the shader editor that the main window creates, together with the viewport that draws the
 * result. Selecting a part fills the two text fields from its programs, typing writes back to that
 * part, and the build button turns the texts into the program the part is drawn with, or into a
 * log. The window, editor and viewport live for the whole run, while init puts a fresh model of
 * two parts in place and clears the record of dialogs. File dialogs are replaced by a function
 * that returns a prepared path. Highlighting is checked by turning the colours of the text into a
 * string of letters, one per character.
 */
#include "support/guitestmain.h"
#include "support/modalanswer.h"

#include "app/mainwindow.h"
#include "mesh/mesh.h"
#include "panels/shadereditor.h"
#include "render/gfx.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

namespace {

// Complete programs as small as they can be: this one places the vertices as the fixed pipeline
// would, so that a built part covers the same pixels as before.
const QString vertexSource = QStringLiteral("void main() { gl_Position = ftransform(); }");
const QString cyanSource =
    QStringLiteral("void main() { gl_FragColor = vec4(0.0, 1.0, 1.0, 1.0); }");

// A square of edge 10 facing the camera, unlit red, drawn with its program.
Mesh* square(const QString& name)
{
    // The caller takes ownership; makeModel hands the part to the root as its child.
    auto* part = new Mesh;
    part->name = name;
    part->vertex = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}};
    part->normal.assign(4, Vec3(0, 0, 1));
    part->index = {0, 1, 2, 0, 2, 3};
    part->color = 0xFF0000FF;
    // SURFACE_LIGHTED is left out, so the colour reaches the screen unshaded and can be compared
    // exactly. SURFACE_GLSL is what asks for the part's own program once one is built.
    part->flag = SURFACE_DEFINED | SURFACE_GOURAUD | SURFACE_GLSL;
    return part;
}

// The colour of the text at `column` of line `line`, invalid where the highlighter left it alone.
QColor colourAt(const QTextDocument* document, int line, int column)
{
    // QSyntaxHighlighter puts its colours in the layout of a block and not in the document's
    // character formats, so a text cursor would not see them.
    const QTextBlock block = document->findBlockByNumber(line);
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (column >= range.start && column < range.start + range.length)
            return range.format.foreground().color();
    // A default QColor is invalid, which colourLetter turns into a dot.
    return {};
}

// One letter per character: what the highlighter should have made of it.
QChar colourLetter(const QColor& colour)
{
    if (!colour.isValid())
        return QLatin1Char('.');
    // The exact colours of the highlighter. Changing one there without changing it here turns the
    // letters of its kind into question marks.
    const QList<std::pair<QColor, char>> letters = {
        {QColor(127, 0, 127), 'T'}, {QColor(127, 127, 127), 'Q'}, {QColor(127, 127, 0), 'F'},
        {QColor(255, 0, 0), 'R'},   {QColor(0, 0, 127), 'N'},     {QColor(0, 127, 0), 'C'}};
    for (const auto& [c, letter] : letters)
        if (c == colour)
            return QLatin1Char(letter);
    // A colour outside the table stays visible in the mask, distinct from text that was not
    // coloured at all.
    return QLatin1Char('?');
}

// Gives one row of letters for each line of text, so a failed comparison shows at which character
// the highlighting went wrong.
QString colourMask(const QTextDocument* document)
{
    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QString mask;
        // The length of a block counts its line separator, hence the - 1. An empty line has length
        // 1 and gives an empty row.
        for (int column = 0; column < block.length() - 1; ++column)
            mask += colourLetter(colourAt(document, block.blockNumber(), column));
        lines << mask;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The shader editor as the main window makes it: following the selection, building the part's
// program into the viewport, its highlighting, and its files.
class TestShaderEditor : public QObject
{
    Q_OBJECT

    MainWindow* window = nullptr;
    // Not owned here: the editor comes with the main window, and the widgets below belong to the
    // editor.
    ShaderEditor* editor = nullptr;
    QTextEdit* vertexEditor = nullptr;
    QTextEdit* fragmentEditor = nullptr;
    QTextEdit* outputView = nullptr;
    QPushButton* build = nullptr;
    Gfx* gfx = nullptr;
    // Holds the files of the load and save tests and is removed with its contents when the test
    // object goes.
    QTemporaryDir folder;
    // What the replaced file dialogs return, for loading and saving alike. Empty stands for a
    // cancelled dialog.
    QString dialogAnswer;
    QStringList dialogsAsked; // caption | filter

    // A model of two parts, "hull" and its child "turret", each with a program of its own;
    // nothing selected.
    void makeModel()
    {
        Mesh* root = Mesh::instance();
        // The selection goes first, so that the editor is not showing a part while clearModel
        // takes the model apart.
        gfx->updateSelection(-1);
        root->clearModel();
        root->name = QStringLiteral("hull");
        root->vertexProgram = vertexSource;
        root->fragmentProgram = cyanSource;
        root->child = square(QStringLiteral("turret"));
        root->child->vertexProgram = QStringLiteral("// turret vertex");
        root->child->fragmentProgram = QStringLiteral("// turret fragment");
        // Comes last, when both parts are in the tree; the tests then select the turret by its ID.
        root->computeInfo();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        window = new MainWindow;
        // The main window has made the editor by now, so instance() has one to return.
        editor = ShaderEditor::instance();
        QVERIFY(editor);
        // The widgets are found by object name, so renaming one in the editor makes the check
        // below fail before any test uses a null pointer.
        vertexEditor = editor->findChild<QTextEdit*>(QStringLiteral("vertexEditor"));
        fragmentEditor = editor->findChild<QTextEdit*>(QStringLiteral("fragmentEditor"));
        outputView = editor->findChild<QTextEdit*>(QStringLiteral("outputView"));
        build = editor->findChild<QPushButton*>(QStringLiteral("buildButton"));
        QVERIFY(vertexEditor && fragmentEditor && outputView && build);
        // Stands in for both file dialogs: it notes the caption and filter it was called with and
        // returns the prepared path at once, so nothing waits for a user.
        auto dialog = [this](const QString& caption, const QString& filter) {
            dialogsAsked << caption + QLatin1Char('|') + filter;
            return dialogAnswer;
        };
        editor->askOpenFileName = dialog;
        editor->askSaveFileName = dialog;
        // The viewport alone, at a known size, outside the main window.
        gfx = Gfx::instance();
        // Takes the viewport out of the window, and with that its ownership passes to the caller.
        // That is why cleanupTestCase deletes it separately.
        window->takeCentralWidget();
        gfx->resize(200, 200);
        // The front view from the eye's first place (a new window starts in the three-quarter
        // view, framed).
        gfx->camera = Camera();
        // The scene matrix is overwritten with a default-constructed one, so that the square faces
        // the camera and the pixels probed later fall on it.
        const Matrix4 front;
        std::copy(front.m, front.m + 16, gfx->sceneMatrix);
        // Made before show(), so that the first frame is counted. Waiting for it makes sure the
        // OpenGL context exists before programs are built and pictures taken.
        QSignalSpy frames(gfx, &QOpenGLWidget::frameSwapped);
        gfx->show();
        QTRY_VERIFY(frames.count() > 0);
        editor->showEditor();
        // The tests send key strokes to the editor, so its window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(editor));
    }

    void cleanupTestCase()
    {
        delete window;
        delete gfx;
    }

    // Calls makeModel for every test and data row, so the texts typed and programs built by one do
    // not reach the next.
    void init()
    {
        makeModel();
        dialogAnswer.clear();
        dialogsAsked.clear();
    }

    void windowLayout()
    {
        QVERIFY(editor->isWindow());
        QCOMPARE(editor->width(), 600);
        auto* tabs = editor->findChild<QTabWidget*>(QStringLiteral("tabs"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("&Vertex program"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("&Fragment program"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("&Output"));
        QVERIFY(outputView->isReadOnly());
        QCOMPARE(vertexEditor->lineWrapMode(), QTextEdit::NoWrap);
        QVERIFY(build->maximumWidth() <= 100);
    }

    // Without a part the editors are empty but can still be typed in. The text then belongs to
    // nobody: neither part changes, and the build button neither builds nor writes to the output.
    void nothingSelected()
    {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Shader editor"));
        QVERIFY(vertexEditor->toPlainText().isEmpty());
        QVERIFY(fragmentEditor->toPlainText().isEmpty());
        QTest::keyClicks(vertexEditor, QStringLiteral("typed"));
        QCOMPARE(vertexEditor->toPlainText(), QStringLiteral("typed"));
        Mesh* root = Mesh::instance();
        QCOMPARE(root->vertexProgram, vertexSource);
        QCOMPARE(root->child->vertexProgram, QStringLiteral("// turret vertex"));
        build->click();
        QVERIFY(!root->shader.loaded && !root->child->shader.loaded);
        QVERIFY(outputView->toPlainText().isEmpty());
    }

    void followsTheSelectionAndWritesTheTexts()
    {
        Mesh* turret = Mesh::instance()->child;
        gfx->updateSelection(turret->ID);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Shader editor - turret"));
        QCOMPARE(vertexEditor->toPlainText(), QStringLiteral("// turret vertex"));
        QCOMPARE(fragmentEditor->toPlainText(), QStringLiteral("// turret fragment"));
        // Filling an editor leaves its caret at the start of the text, so the x lands in front.
        // Each editor writes to its own program: the vertex text stays as it was.
        QTest::keyClicks(fragmentEditor, QStringLiteral("x"));
        QCOMPARE(turret->fragmentProgram, QStringLiteral("x// turret fragment"));
        QCOMPARE(turret->vertexProgram, QStringLiteral("// turret vertex"));
        // Filling the editors from another part writes nothing back into either.
        gfx->updateSelection(0);
        QCOMPARE(vertexEditor->toPlainText(), vertexSource);
        QCOMPARE(turret->fragmentProgram, QStringLiteral("x// turret fragment"));
        QCOMPARE(Mesh::instance()->fragmentProgram, cyanSource);
    }

    void buildDrawsThePartWithItsProgram()
    {
        Mesh* turret = Mesh::instance()->child;
        gfx->updateSelection(turret->ID);
        // Takes the drawing of the selection out of the picture, so that the probed pixel shows
        // the part's own surface.
        gfx->hideSelection();
        // A point 20 pixels right of and 20 above the centre of the 200 x 200 viewport, inside the
        // square. The part already has its GLSL flag, but with no program built it is drawn in its
        // plain red.
        QCOMPARE(gfx->grabFramebuffer().pixel(120, 80), qRgb(255, 0, 0));
        vertexEditor->setPlainText(vertexSource);
        fragmentEditor->setPlainText(cyanSource);
        // Old text in the output, so that the check below proves the build replaces the log and
        // does not add to it.
        outputView->setPlainText(QStringLiteral("the last log"));
        build->click();
        QVERIFY(turret->shader.loaded);
        QCOMPARE(outputView->toPlainText(), QStringLiteral("Build succeeded"));
        QCOMPARE(gfx->grabFramebuffer().pixel(120, 80), qRgb(0, 255, 255));
        // The viewport is shared by all the tests, so the selection drawing is switched on again.
        gfx->showSelection();
    }

    void failedBuildShowsTheLog_data()
    {
        QTest::addColumn<bool>("vertexFails");
        QTest::newRow("vertex stage") << true;
        QTest::newRow("fragment stage") << false;
    }

    // The failure, then each stage's outcome with the compiler's messages, which name the line
    // (the third line of the failing program here: "0:3(...)" in the log).
    void failedBuildShowsTheLog()
    {
        QFETCH(bool, vertexFails);
        // The bad words stand on the third line, the number the log has to give.
        const QString broken = QStringLiteral("void main()\n{\n    syntax error\n}\n");
        Mesh* turret = Mesh::instance()->child;
        gfx->updateSelection(turret->ID);
        vertexEditor->setPlainText(vertexFails ? broken : vertexSource);
        fragmentEditor->setPlainText(vertexFails ? cyanSource : broken);
        build->click();
        QVERIFY(!turret->shader.loaded);
        const QString log = outputView->toPlainText();
        QVERIFY2(log.startsWith(QStringLiteral("Failed to load shader from memory\n")),
                 qPrintable(log));
        // Each expected text joins a stage's outcome to the start of its first message, so a
        // message listed under the wrong stage would not match. The column after the bracket is
        // left open.
        const QString vertex = QStringLiteral("Vertex shader: ")
            + (vertexFails ? QStringLiteral("failed to compile\n0:3(")
                           : QStringLiteral("compiled"));
        const QString fragment = QStringLiteral("Fragment shader: ")
            + (vertexFails ? QStringLiteral("compiled")
                           : QStringLiteral("failed to compile\n0:3("));
        QVERIFY2(log.contains(vertex) && log.contains(fragment), qPrintable(log));
        // The vertex stage is reported first, whichever of the two failed.
        QVERIFY(log.indexOf(vertex) < log.indexOf(fragment));
        // Another part: its texts, and the log goes.
        gfx->updateSelection(0);
        QVERIFY(outputView->toPlainText().isEmpty());
        QCOMPARE(editor->windowTitle(), QStringLiteral("Shader editor - hull"));
    }

    // Each mask has a letter for every character of the text and the same line breaks, so a row
    // can be read by laying one under the other.
    void highlighting_data()
    {
        // Letters: T type, Q qualifier, F flow control, R reserved word, N preprocessor or
        // constant, C comment, . left alone.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mask");
        QTest::newRow("uniform sampler2D") << "uniform sampler2D tex0;"
                                           << "QQQQQQQ.TTTTTTTTT......";
        QTest::newRow("block comment over four lines") << "int /* one\ntwo\nthree\nfour */ int"
                                                       << "TTT.CCCCCC\nCCC\nCCCCC\nCCCCCCC.TTT";
        // An empty line does not pass on the state of being inside a comment, so the third line is
        // coloured as code although the comment has not been closed.
        QTest::newRow("empty line ends a comment") << "/* one\n\nint two */"
                                                   << "CCCCCC\n\nTTT.......";
        QTest::newRow("two comments on a line") << "/* a */ int /* b */"
                                                << "CCCCCCC.TTT.CCCCCCC";
        // The star that opens the comment also counts towards closing it, so the int after it is a
        // type again.
        QTest::newRow("/*/ opens and closes") << "/*/ int"
                                              << "CCC.TTT";
        QTest::newRow("line comment over words") << "float x; // int y"
                                                 << "TTTTT....CCCCCCCC";
        QTest::newRow("constants and flow") << "if (true) return 0x12 + 7;"
                                            << "FF..NNNN..FFFFFF.NNNN...N.";
        QTest::newRow("reserved words") << "double d; switch"
                                        << "RRRRRR....RRRRRR";
        // Only whole words count: integer is not int and vec2x is not vec2, while sampler2DRect is
        // a reserved word of its own and not the type sampler2D with a tail.
        QTest::newRow("parts of words") << "integer sampler2DRect vec2x"
                                        << "........RRRRRRRRRRRRR......";
        // A directive after a letter or digit only, and then whole.
        QTest::newRow("directives") << "#define a\nx#define a\nx# a\nx#y"
                                    << ".........\n.NNNNNNN..\n....\n.N.";
        // An accented letter is a letter like any other, so it joins the digit or the type name
        // next to it into one word that is not in the lists.
        QTest::newRow("words of any script") << "é1 int2 inté"
                                             << "............";
    }

    // Nothing is selected here, so the text stays in the editor and changes no part. The
    // highlighter works as soon as the document changes, which lets the colours be read on the
    // next line.
    void highlighting()
    {
        QFETCH(QString, text);
        QFETCH(QString, mask);
        vertexEditor->setPlainText(text);
        QCOMPARE(colourMask(vertexEditor->document()), mask);
    }

    // A line made inside a comment is a new block, which the highlighter leaves alone: its state
    // stays that of a new block, not "inside a comment", so the lines below it are code once
    // they are highlighted again.
    void newEmptyLineInsideAComment()
    {
        QTextDocument* document = vertexEditor->document();
        vertexEditor->setPlainText(QStringLiteral("/* one\nint two\nint three */"));
        QCOMPARE(colourMask(document), QStringLiteral("CCCCCC\nCCCCCCC\nCCCCCCCCCCCC"));
        QTextCursor cursor(document->firstBlock());
        cursor.movePosition(QTextCursor::EndOfBlock);
        vertexEditor->setTextCursor(cursor);
        QTest::keyClick(vertexEditor, Qt::Key_Return);
        QCOMPARE(document->findBlockByNumber(1).text(), QString());
        // -1 is the state Qt gives a block that no highlighter has set.
        QCOMPARE(document->findBlockByNumber(1).userState(), -1);
        // Moves from the new empty line to the line below it and types at its end, so that this
        // line is highlighted again. It now follows a block with state -1 and is taken as code;
        // its own changed state carries the highlighting on to the last line.
        QTest::keyClick(vertexEditor, Qt::Key_Down);
        QTest::keyClick(vertexEditor, Qt::Key_End);
        QTest::keyClicks(vertexEditor, QStringLiteral(";"));
        QCOMPARE(colourMask(document), QStringLiteral("CCCCCC\n\nTTT.....\nTTT........."));
    }

    // The load and save columns are method names for QMetaObject::invokeMethod. The dialog columns
    // are caption and filter as the replaced dialogs record them.
    void loadAndSave_data()
    {
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("editorName");
        QTest::addColumn<QString>("loadDialog");
        QTest::addColumn<QString>("saveDialog");
        QTest::newRow("vertex") << "loadVertexProgram"
                                << "saveVertexProgram"
                                << "vertexEditor"
                                << "load vertex progam|all files(*.*);;vertex programs(*.vert)"
                                << "save vertex progam as|all files(*.*);;vertex programs(*.vert)";
        QTest::newRow("fragment")
            << "loadFragmentProgram"
            << "saveFragmentProgram"
            << "fragmentEditor"
            << "load fragment progam|all files(*.*);;fragment programs(*.frag)"
            << "save fragment progam as|all files(*.*);;fragment programs(*.frag)";
    }

    // Latin-1 both ways; a file's text ends at its first zero byte.
    void loadAndSave()
    {
        QFETCH(QString, load);
        QFETCH(QString, save);
        QFETCH(QString, editorName);
        QFETCH(QString, loadDialog);
        QFETCH(QString, saveDialog);
        auto* target = editor->findChild<QTextEdit*>(editorName);
        Mesh* turret = Mesh::instance()->child;
        gfx->updateSelection(turret->ID);

        // The single byte 0xE9 is é in Latin-1 and would not be valid UTF-8 here, so reading or
        // writing in the wrong encoding would show.
        const QByteArray text("// caf\xe9\nvoid main() {}\n");
        QFile file(folder.filePath(QStringLiteral("in.prog")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the piece begins with a zero byte, at which a plain C string
        // would end. It counts that byte and the 14 characters after it.
        file.write(text + QByteArray("\0after the zero", 15));
        file.close();
        dialogAnswer = file.fileName();
        // Returns false if the editor has no invokable method of that name, so a renamed slot
        // fails here.
        QVERIFY(QMetaObject::invokeMethod(editor, load.toLatin1().constData()));
        const QString expected = QString::fromLatin1(text);
        QCOMPARE(target->toPlainText(), expected);
        // Loading has to reach the part as typing does, not just the text field. The reference
        // looks at the program of the stage under test.
        const QString& program =
            target == vertexEditor ? turret->vertexProgram : turret->fragmentProgram;
        QCOMPARE(program, expected);

        dialogAnswer = folder.filePath(QStringLiteral("out.prog"));
        QVERIFY(QMetaObject::invokeMethod(editor, save.toLatin1().constData()));
        QFile saved(dialogAnswer);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The bytes are the ones read before, without those from the zero on: é is written as one
        // byte again.
        QCOMPARE(saved.readAll(), text);
        QCOMPARE(dialogsAsked, QStringList({loadDialog, saveDialog}));

        // No answer: nothing happens.
        dialogAnswer.clear();
        QVERIFY(QMetaObject::invokeMethod(editor, load.toLatin1().constData()));
        QCOMPARE(target->toPlainText(), expected);
    }

    // The %1 in each message is filled in with the full path by fileErrors().
    void fileErrors_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("load a missing file") << "loadVertexProgram"
                                             << "missing.vert"
                                             << "Error: could not read file %1";
        QTest::newRow("save into a missing folder") << "saveFragmentProgram"
                                                    << "no folder/out.frag"
                                                    << "Error: could not open file %1 for writing";
    }

    void fileErrors()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Selects the hull, so that the vertex editor holds a known text that a failed load must
        // not wipe out.
        gfx->updateSelection(0);
        dialogAnswer = folder.filePath(name);
        // Prepared before the command, since the message box blocks the command until it is
        // answered.
        const auto box = answerNextModal();
        QVERIFY(QMetaObject::invokeMethod(editor, command.toLatin1().constData()));
        // Shows that a box did appear; without this the comparisons below would be about a box
        // that never opened.
        QVERIFY(box->seen);
        QCOMPARE(box->title, QStringLiteral("Error opening file"));
        QCOMPARE(box->text, message.arg(dialogAnswer));
        QCOMPARE(vertexEditor->toPlainText(), vertexSource);
        QCOMPARE(Mesh::instance()->vertexProgram, vertexSource);
        // Holds for both rows: the missing file is still missing, and a failed save leaves nothing
        // behind.
        QVERIFY(!QFile::exists(dialogAnswer));
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestShaderEditor)
#include "tst_shadereditor.moc"
