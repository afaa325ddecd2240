/*
 * Edits the vertex and fragment program texts of the selected part and builds them into its
 * shader. updateGUI() copies the part's texts into the editors, and readData() copies them back
 * when they change; the flag `updating` keeps the first from setting off the second.
 * compileShader() runs readData(), builds from the part's texts and shows the log. Since the part
 * is looked up through the viewport's selection at each call, updateGUI() must run whenever the
 * selection changes, or typing would put one part's texts into another.
 */
#include "shadereditor.h"

#include "edit/history.h"
#include "programsave.h"
#include "syntaxhighlighter.h"

#include "mesh/mesh.h"
#include "mesh/programfile.h"
#include "render/gfx.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Plain text and no wrapping: a paste loses its fonts and colours, and a long line of code stays
// on one line.
QTextEdit* programEditor(const char* objectName)
{
    auto* editor = new QTextEdit;
    editor->setObjectName(QLatin1String(objectName));
    editor->setLineWrapMode(QTextEdit::NoWrap);
    editor->setAcceptRichText(false);
    return editor;
}

QWidget* page(QWidget* view, QLayout* buttons)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(view);
    layout->addLayout(buttons);
    return widget;
}

} // namespace

ShaderEditor::ShaderEditor(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // The QPointer turns null by itself when the window is destroyed, so instance() then returns
    // null.
    current = this;
    updating = true;
    fragmentEditor = programEditor("fragmentEditor");
    vertexEditor = programEditor("vertexEditor");
    outputView = programEditor("outputView");
    outputView->setReadOnly(true);
    new SyntaxHighlighter(fragmentEditor->document());
    new SyntaxHighlighter(vertexEditor->document());

    auto* saveVertex = new QPushButton(tr("&save vertex program"));
    auto* loadVertex = new QPushButton(tr("&load vertex program"));
    auto* vertexButtons = new QHBoxLayout;
    vertexButtons->addWidget(saveVertex);
    vertexButtons->addWidget(loadVertex);

    auto* saveFragment = new QPushButton(tr("&save fragment program"));
    auto* loadFragment = new QPushButton(tr("&load fragment program"));
    auto* fragmentButtons = new QHBoxLayout;
    fragmentButtons->addWidget(saveFragment);
    fragmentButtons->addWidget(loadFragment);

    auto* build = new QPushButton(tr("&Build"));
    build->setObjectName(QStringLiteral("buildButton"));
    build->setMaximumWidth(100);
    auto* buildRow = new QHBoxLayout;
    buildRow->addWidget(build, 0, Qt::AlignHCenter);

    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(page(vertexEditor, vertexButtons), tr("&Vertex program"));
    tabs->addTab(page(fragmentEditor, fragmentButtons), tr("&Fragment program"));
    tabs->addTab(page(outputView, buildRow), tr("&Output"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);

    updateWindowTitle();
    resize(600, height());

    connect(fragmentEditor, &QTextEdit::textChanged, this, &ShaderEditor::readData);
    connect(vertexEditor, &QTextEdit::textChanged, this, &ShaderEditor::readData);
    connect(build, &QPushButton::clicked, this, &ShaderEditor::compileShader);
    connect(saveVertex, &QPushButton::clicked, this, &ShaderEditor::saveVertexProgram);
    connect(loadVertex, &QPushButton::clicked, this, &ShaderEditor::loadVertexProgram);
    connect(saveFragment, &QPushButton::clicked, this, &ShaderEditor::saveFragmentProgram);
    connect(loadFragment, &QPushButton::clicked, this, &ShaderEditor::loadFragmentProgram);

    askOpenFileName = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, QString(), filter);
    };
    askSaveFileName = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, QString(), filter);
    };
    updating = false;
}

Mesh* ShaderEditor::selectedPart() const
{
    const int id = Gfx::instance()->selection();
    return id < 0 ? nullptr : Mesh::instance()->getMesh(id);
}

// A part named turret gives "Shader editor - turret". The name is read at the call, so a renamed
// part needs another call.
void ShaderEditor::updateWindowTitle()
{
    const Mesh* part = selectedPart();
    setWindowTitle(part ? tr("Shader editor") + QStringLiteral(" - ") + part->name
                        : tr("Shader editor"));
}

void ShaderEditor::updateGUI()
{
    // Without the flag, filling the fragment editor would call readData() at once, which would
    // store the vertex text of the part shown before in the newly selected one.
    updating = true;
    if (const Mesh* part = selectedPart()) {
        fragmentEditor->setPlainText(part->fragmentProgram);
        vertexEditor->setPlainText(part->vertexProgram);
    } else {
        fragmentEditor->clear();
        vertexEditor->clear();
    }
    outputView->clear();
    updating = false;
    updateWindowTitle();
}

// Copies both texts, whichever editor changed. With no part selected the typed text stays in the
// editors alone.
void ShaderEditor::readData()
{
    if (updating)
        return;
    Mesh* part = selectedPart();
    if (!part)
        return;
    // What is typed into one editor while it keeps the focus is one step.
    History::record(
        tr("edit the program"),
        [&] {
            part->fragmentProgram = fragmentEditor->toPlainText();
            part->vertexProgram = vertexEditor->toPlainText();
        },
        sender());
}

void ShaderEditor::compileShader()
{
    Mesh* part = selectedPart();
    if (!part)
        return;
    History::record(tr("build the program"), [&] {
        // The build takes the part's texts, so they are brought level with the editors first.
        readData();
        const QString log = part->shader.loadMemory(part->vertexProgram, part->fragmentProgram);
        // An empty log is taken as success; any other text is shown as it is.
        outputView->setPlainText(log.isEmpty() ? tr("Build succeeded") : log);
    });
    Gfx::instance()->updateGL();
}

// show() alone could leave an open window behind others: raise() lifts it and activateWindow()
// asks for the keyboard focus.
void ShaderEditor::showEditor()
{
    show();
    raise();
    activateWindow();
}

// Reads the file into a local text first, so a cancelled dialog or a failed read leaves the editor
// and the part unchanged. A loaded text replaces the part's source, while its built shader stays
// until the next compileShader().
void ShaderEditor::loadProgram(QTextEdit* editor, const QString& caption, const QString& filter)
{
    const QString name = askOpenFileName(caption, filter);
    if (name.isEmpty())
        return;
    QString text;
    if (!readProgramFile(name, text)) {
        QMessageBox::critical(this, tr("Error opening file"),
                              tr("Error: could not read file %1").arg(name), QMessageBox::Ok);
        return;
    }
    editor->setPlainText(text);
    readData();
}

// Writes what the editor holds, so it works with no part selected. The result of saveProgramText()
// can be dropped, as that function has already told the user of a failure.
void ShaderEditor::saveProgram(const QTextEdit* editor, const QString& caption,
                               const QString& filter)
{
    const QString name = askSaveFileName(caption, filter);
    if (name.isEmpty())
        return;
    saveProgramText(this, name, editor->toPlainText());
}

// The filter separates its choices with `;;`, and the first, all files, is the one preselected.
void ShaderEditor::loadVertexProgram()
{
    loadProgram(vertexEditor, tr("load vertex progam"),
                tr("all files(*.*);;vertex programs(*.vert)"));
}

void ShaderEditor::saveVertexProgram()
{
    saveProgram(vertexEditor, tr("save vertex progam as"),
                tr("all files(*.*);;vertex programs(*.vert)"));
}

void ShaderEditor::loadFragmentProgram()
{
    loadProgram(fragmentEditor, tr("load fragment progam"),
                tr("all files(*.*);;fragment programs(*.frag)"));
}

void ShaderEditor::saveFragmentProgram()
{
    saveProgram(fragmentEditor, tr("save fragment progam as"),
                tr("all files(*.*);;fragment programs(*.frag)"));
}
