#include "toolbox.h"

#include "app/mainwindow.h"

ToolBox* ToolBox::instance()
{
    static ToolBox* panel = new ToolBox;
    return panel;
}

ToolBox::ToolBox() : QDockWidget(MainWindow::instance())
{
    setWindowTitle(tr("toolbox"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    MainWindow::instance()->addDockWidget(Qt::RightDockWidgetArea, this);
    hide();
}

