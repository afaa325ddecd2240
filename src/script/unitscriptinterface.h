#pragma once

#include "scriptinterface.h"

namespace ORVA {

// A script that animates the pieces of a unit.
class UnitScriptInterface : public ScriptInterface
{
public:
    // The number of names in the unit's piece list.
    virtual int pieceCount() = 0;
};

} // namespace ORVA
