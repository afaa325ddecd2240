#include "toolbox.h"

ToolBox* ToolBox::instance()
{
    static ToolBox* panel = new ToolBox;
    return panel;
}

ToolBox::ToolBox() : StandInDock(tr("toolbox")) {}
