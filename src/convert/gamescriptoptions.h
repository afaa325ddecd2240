#pragma once

#include <QList>
#include <QStringList>

// The converter's game-script options: play a game's own unit script (COB or Lua) on the model
// read, calling its callins and stepping its frames, then show each part's pose with --info.
struct GameScriptOptions
{
    // A callin to call, or (without a name) frames to run.
    struct Step
    {
        QString call;
        QStringList arguments;
        int frames = 0;
    };

    bool given = false;
    QString script;    // empty: the model's script found in its game folder
    QList<Step> steps; // in the order given
    bool listCallins = false;
    bool noCreate = false;

    // Takes the option at arguments[i] (and its value, moving i past it) when it is one of
    // --game-script [FILE], --call, --frames, --list-callins, --no-create. False when it is
    // none; `error` is set for a bad value.
    bool take(const QStringList& arguments, int& i, QString& error);
};

// The options' lines of --help.
extern const char* const gameScriptHelpText;

// Plays the script on the current model, read from `modelFile`: lists its callins, or runs
// the calls and frames and (with `info`) prints the model with each part's pose. The script's
// messages go to standard error. Returns the exit status: 1 when the script cannot be found
// or read, or an argument does not fit it.
int runGameScript(const GameScriptOptions& options, const QString& modelFile, bool info);
