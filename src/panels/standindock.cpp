#include "standindock.h"

#include "app/mainwindow.h"

StandInDock::StandInDock(const QString& title) : QDockWidget(MainWindow::instance())
{
    setWindowTitle(title);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    MainWindow::instance()->addDockWidget(Qt::RightDockWidgetArea, this);
    hide();
}
