#include "toolbox.h"

ToolBox::ToolBox(QWidget* parent) : StandInDock(tr("toolbox"), parent)
{
    current = this;
}
