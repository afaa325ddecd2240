/*
 * Lets the user write a Lua program, build it into the unit script, run it step by step or on a
 * timer, and read its messages in a console. Text comes from a file, the template or typing; a
 * build loads it into ORVA::UnitScript, and each step runs that script for a length of time
 * measured by one shared clock. Messages from the ORVA sink and echoed commands gather in a queue
 * that a zero-delay timer empties into the console view, so that a chatty script costs one update
 * rather than one per line. Signals tell listeners when a step ran or the script's state may have
 * changed.
 */
#include "luaeditor.h"

#include "luasyntaxhighlighter.h"
#include "programicon.h"
#include "programsave.h"

#include "mesh/programfile.h"
#include "script/scriptsource.h"
#include "script/unitscript.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QPushButton* button(const QString& text, const char* objectName, const char* icon = nullptr)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(objectName));
    if (icon)
        b->setIcon(programIcon(icon));
    return b;
}

// The widget's layout takes over both the view and the nested layout, so the widgets in them
// become children of the returned page and are deleted with it.
QWidget* page(QWidget* view, QLayout* below)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(view);
    layout->addLayout(below);
    return widget;
}

QString programFilter()
{
    return LuaEditor::tr("all files(*.*);;Lua programs(*.lua)");
}

} // namespace

LuaEditor::LuaEditor(QWidget* parent) : QWidget(parent, Qt::Window)
{
    current = this;
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(makeCodePage(), tr("&Code"));
    tabs->addTab(makeConsolePage(), tr("&Console"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);

    updateWindowTitle();
    resize(600, height());

    // Single-shot with no delay: it fires once control returns to the event loop, by which time
    // all messages of one script step are queued.
    showTimer.setSingleShot(true);
    showTimer.setInterval(0);
    connect(&showTimer, &QTimer::timeout, this, &LuaEditor::showPendingLines);
    timer.setInterval(STEP_INTERVAL);
    connect(&timer, &QTimer::timeout, this, &LuaEditor::runLuaCode);
    // Kept as replaceable functions, so the load and save code never names a dialog itself. Both
    // return an empty string when the user cancels.
    askOpenFileName = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, QString(), filter);
    };
    askSaveFileName = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, QString(), filter);
    };
    // The sink in force until now is kept, because the destructor has to put it back.
    previousSink =
        ORVA::setMessageSink([this](const QString& message) { appendToConsole(message); });
}

// The installed sink holds this editor's pointer, so it must be replaced before the members it
// writes to are destroyed.
LuaEditor::~LuaEditor()
{
    ORVA::setMessageSink(std::move(previousSink));
}

QWidget* LuaEditor::makeCodePage()
{
    codeEditor = new QTextEdit;
    codeEditor->setObjectName(QStringLiteral("codeEditor"));
    codeEditor->setLineWrapMode(QTextEdit::NoWrap);
    codeEditor->setAcceptRichText(false);
    codeEditor->setTabStopDistance(23);
    new LuaSyntaxHighlighter(codeEditor->document());

    QPushButton* save = button(tr("&save program"), "saveButton", "save");
    QPushButton* load = button(tr("&load program"), "loadButton", "open");
    QPushButton* loadTemplateButton = button(tr("&load template"), "templateButton", "new");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {save, load, loadTemplateButton})
        buttons->addWidget(b);
    connect(save, &QPushButton::clicked, this, &LuaEditor::saveProgram);
    connect(load, &QPushButton::clicked, this, &LuaEditor::loadProgram);
    connect(loadTemplateButton, &QPushButton::clicked, this, &LuaEditor::loadTemplate);
    return page(codeEditor, buttons);
}

QWidget* LuaEditor::makeConsolePage()
{
    consoleView = new QPlainTextEdit;
    consoleView->setObjectName(QStringLiteral("consoleView"));
    consoleView->setReadOnly(true);
    consoleView->setLineWrapMode(QPlainTextEdit::NoWrap);
    // With undo on, every appended line and every cut would be stored as an undo step, and trimmed
    // text would still take memory.
    consoleView->setUndoRedoEnabled(false);
    // Also while the window is inactive, or the console would turn white whenever it loses focus.
    QPalette palette = consoleView->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setBrush(group, QPalette::Base, QBrush(Qt::black, Qt::SolidPattern));
        palette.setBrush(group, QPalette::Text, QBrush(Qt::gray, Qt::SolidPattern));
    }
    consoleView->setPalette(palette);

    commandLine = new QLineEdit;
    commandLine->setObjectName(QStringLiteral("commandLine"));
    QPushButton* build = button(tr("&Build"), "buildButton");
    startButton = button(tr("&Start"), "startButton");
    startButton->setCheckable(true);
    QPushButton* step = button(tr("&Step"), "stepButton");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {build, startButton, step}) {
        b->setMaximumWidth(100);
        buttons->addWidget(b);
    }
    connect(commandLine, &QLineEdit::returnPressed, this, &LuaEditor::runLuaCommand);
    connect(build, &QPushButton::clicked, this, &LuaEditor::compileCode);
    // Connected to toggled, not clicked, so that unchecking the button from code, as closeEvent
    // does, stops the timer too.
    connect(startButton, &QPushButton::toggled, this, &LuaEditor::toggleTimer);
    connect(step, &QPushButton::clicked, this, &LuaEditor::runLuaCode);

    auto* below = new QVBoxLayout;
    below->addWidget(commandLine);
    below->addLayout(buttons);
    return page(consoleView, below);
}

void LuaEditor::updateWindowTitle()
{
    setWindowTitle(tr("Lua editor"));
}

// Queues one message and drops the oldest while the queue exceeds either limit. Each message
// counts its length plus one for the line break, so "abc" adds 4, and the same amount is taken off
// when it goes. The newest message stays even if it alone is over the character limit.
void LuaEditor::appendToConsole(const QString& text)
{
    pendingLines.append(text);
    pendingCharacters += text.size() + 1;
    while (pendingLines.size() > 1
           && (pendingLines.size() > CONSOLE_LINES || pendingCharacters > CONSOLE_CHARACTERS)) {
        pendingCharacters -= pendingLines.first().size() + 1;
        pendingLines.removeFirst();
    }
    if (!showTimer.isActive())
        showTimer.start();
}

void LuaEditor::showPendingLines()
{
    if (pendingLines.isEmpty())
        return;
    consoleView->appendPlainText(pendingLines.join(QLatin1Char('\n')));
    clearPendingLines();
    // Cut by position: the view's own line limit walks a cursor over the lines it cuts, laying
    // out each of them first.
    QTextDocument* document = consoleView->document();
    // A message may hold several lines, so the document is measured again in blocks. With 3 blocks
    // more than the limit, block 3 is the first one kept; below the limit the result is block 0.
    QTextBlock first = document->findBlockByNumber(qMax(0, document->blockCount() - CONSOLE_LINES));
    int characters = document->characterCount() - first.position();
    // Moves the first kept block forward until the rest fits, but never past the last block,
    // however long that is.
    while (characters > CONSOLE_CHARACTERS && first.next().isValid()) {
        characters -= first.length();
        first = first.next();
    }
    if (first.position() > 0) {
        QTextCursor cut(document);
        // The cursor starts at position 0, so this selects everything before the first kept block,
        // including the line break that ends the previous one.
        cut.setPosition(first.position(), QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
}

void LuaEditor::clearPendingLines()
{
    pendingLines.clear();
    pendingCharacters = 0;
}

void LuaEditor::compileCode()
{
    // Lines still queued belong to the time before the build and would otherwise turn up in the
    // freshly cleared console.
    clearPendingLines();
    consoleView->clear();
    ORVA::writeMessage(ORVA::Level::Info, ORVA::Source::None, tr("building Lua code"));
    ORVA::UnitScript::instance()->load(codeEditor->toPlainText());
    // Has to follow the load, so that `this` in later commands names the first entry of the units
    // just built.
    ORVA::runCommand(QStringLiteral("this = __units[0]"));
    ORVA::writeMessage(ORVA::Level::Info, ORVA::Source::None, tr("done"));
    stepClock.invalidate();
    emit scriptStateChanged();
}

// While the timer runs, a step covers the time since the step before it. Any other step covers
// one interval: the first after start-up, a build or a pause (the time the script stood still
// is no time it ran), and each "&Step" while stopped.
float LuaEditor::nextStepLength()
{
    const bool runningOn = timer.isActive() && stepClock.isValid();
    const float seconds =
        runningOn ? float(double(stepClock.nsecsElapsed()) * 1e-9) : STEP_INTERVAL * 0.001f;
    // Restarted on every call, so a manual step between two timer ticks takes its share: 10 ms
    // after a tick it covers 0.01 s, and the next tick covers only what remains.
    stepClock.start();
    return seconds;
}

void LuaEditor::runLuaCode()
{
    const float seconds = nextStepLength();
    // A result of -1 means no step is announced; otherwise listeners get the same length the
    // script was given.
    if (ORVA::UnitScript::instance()->run(seconds, false) != -1)
        emit stepped(seconds);
}

void LuaEditor::toggleTimer(bool on)
{
    if (on) {
        stepClock.invalidate();
        timer.start();
        startButton->setText(tr("&Stop"));
    } else {
        timer.stop();
        startButton->setText(tr("&Start"));
    }
}

void LuaEditor::runLuaCommand()
{
    const QString command = commandLine->text();
    commandLine->clear();
    appendToConsole(command);
    ORVA::runCommand(command);
    emit scriptStateChanged();
}

void LuaEditor::saveProgram()
{
    const QString name = askSaveFileName(tr("save Lua progam as"), programFilter());
    if (name.isEmpty())
        return;
    saveProgramText(this, name, codeEditor->toPlainText());
}

void LuaEditor::loadProgram()
{
    const QString name = askOpenFileName(tr("load Lua progam"), programFilter());
    if (!name.isEmpty())
        showProgramFile(name);
}

// When the file cannot be read, the code in the editor stays as it was. Otherwise it is replaced,
// and the editor's undo history goes with it.
void LuaEditor::showProgramFile(const QString& name)
{
    QString text;
    if (!readProgramFile(name, text)) {
        QMessageBox::critical(this, tr("Error opening file"),
                              tr("Error: could not read file %1").arg(name), QMessageBox::Ok);
        return;
    }
    codeEditor->setPlainText(text);
}

void LuaEditor::loadTemplate()
{
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, tr("Are you sure?"),
                              tr("Load the template? If not saved, current code will be lost."),
                              QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    showProgramFile(ORVA::scriptsFolder() + QStringLiteral("template.lua"));
}

void LuaEditor::showEditor()
{
    show();
    raise();
    activateWindow();
}

void LuaEditor::closeEvent(QCloseEvent* event)
{
    // Unchecking runs toggleTimer(false), so the script does not go on stepping behind a closed
    // window. If it was not running, nothing happens.
    startButton->setChecked(false);
    QWidget::closeEvent(event);
}
