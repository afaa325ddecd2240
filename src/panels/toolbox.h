#pragma once

#include "standindock.h"

// Stand-in for the toolbox panel until it is built.
class ToolBox : public StandInDock
{
    Q_OBJECT

public:
    static ToolBox* instance();

private:
    ToolBox();
};
