#pragma once

#include "gamescript.h"

#include <QString>
#include <QStringList>

// Finds the game's own script of a model in its game folder, as the game ties them: a unit
// definition under units/ (Lua tables and FBI files) naming the model gives the script's name;
// a Lua unit script of the same base name anywhere under scripts/ takes a COB's place. Without
// a definition, scripts/<model name>.lua, then .cob, at any depth and in any case.
struct FoundScripts
{
    QStringList files; // the best first; empty when none was found
    UnitFacts facts;   // from the unit definition naming the model, when there is one
};

FoundScripts findGameScripts(const QString& modelPath);
