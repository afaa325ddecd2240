#pragma once

#include <QStringList>

// The converter's unit-script options: build a script against the model read, run console
// commands, then steps of the script and of the model's animation.
struct ScriptOptions
{
    QString script;
    QStringList commands;
    int steps = 0;
    float dt = 0.033f;
    bool given = false; // any of the options was given

    // Takes the option at arguments[i] (and its value, moving i past it) when it is one of
    // --script, --lua, --steps, --dt. False when it is none; `error` is set for a bad value.
    bool take(const QStringList& arguments, int& i, QString& error);
};

// The options' lines of --help.
extern const char* const scriptHelpText;

// Builds the script file against the current model (the header from the data folder), runs the
// commands with `this` set and then the steps; the engine's messages go to standard error. False,
// with a line naming the script, when it cannot be read or did not build.
bool runScript(const ScriptOptions& options);
