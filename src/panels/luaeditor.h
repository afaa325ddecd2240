#pragma once

#include "script/scriptmessages.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

// The tool window in which the user writes a unit script, builds it, runs it step by step or on
// a timer, and types Lua commands into a console. It drives the script engine alone and shows
// every message of the engine in its console. A step runs the script, which sets the parts'
// script state; the viewport's repaint, which each step asks for, moves the parts along it.
class LuaEditor : public QWidget
{
    Q_OBJECT

public:
    // A window of its own even with a parent (the main window, which makes the one editor).
    // The engine's messages go to its console while it lives.
    explicit LuaEditor(QWidget* parent = nullptr);
    ~LuaEditor() override;

    // The editor the main window made; null before it and after the window is gone.
    static LuaEditor* instance() { return current; }

    // Milliseconds between two steps while "&Start" is down.
    static constexpr int STEP_INTERVAL = 33;
    // The console keeps this many of the last lines, and of the last characters.
    static constexpr int CONSOLE_LINES = 10'000;
    static constexpr int CONSOLE_CHARACTERS = 1'000'000;

    // The file dialogs (caption, filter) -> chosen name, empty for none; tests answer them
    // instead of a person.
    std::function<QString(const QString&, const QString&)> askOpenFileName;
    std::function<QString(const QString&, const QString&)> askSaveFileName;

signals:
    // A step of `seconds` ran a built script.
    void stepped(float seconds);
    // A build or a console command may have changed the parts' script state.
    void scriptStateChanged();

public slots:
    void updateWindowTitle();
    // Appends one message to the console, as plain text: the engine's messages come here. The
    // console shows it when the event loop next runs, as the window is drawn.
    void appendToConsole(const QString& text);
    // "&Build": the console emptied, the code built into a fresh VM, `this` set to the unit.
    void compileCode();
    void saveProgram();
    void loadProgram();
    // One step of the script ("&Step" and the timer).
    void runLuaCode();
    // The command line's text echoed to the console, then run in the VM.
    void runLuaCommand();
    // "&Start" down: steps every STEP_INTERVAL ms, the button captioned "&Stop"; up: no steps.
    void toggleTimer(bool on);
    void loadTemplate();
    // Shows the window in front (the Animation dock's "Lua editor" button).
    void showEditor();

protected:
    // Closing the window stops the steps: they would run unseen.
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeCodePage();
    QWidget* makeConsolePage();
    float nextStepLength();
    void showPendingLines();
    void clearPendingLines();
    // Puts the program of the file into the code editor, or says that it could not be read.
    void showProgramFile(const QString& name);

    QTextEdit* codeEditor = nullptr;
    QPlainTextEdit* consoleView = nullptr;
    QTimer timer;
    // Messages not shown yet (at most CONSOLE_LINES and about CONSOLE_CHARACTERS: older ones
    // would be cut at once), put into
    // the console together on the next turn of the event loop, which then cuts its oldest lines:
    // a script that logs in a loop costs one layout of the console per turn, not one per message.
    QStringList pendingLines;
    qsizetype pendingCharacters = 0;
    QTimer showTimer;
    QPushButton* startButton = nullptr;
    QLineEdit* commandLine = nullptr;
    // Time since the previous step; invalid until a step after a build or a start.
    QElapsedTimer stepClock;
    ORVA::MessageSink previousSink;

    static inline QPointer<LuaEditor> current;
};
