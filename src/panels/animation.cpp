#include "animation.h"

#include "app/mainwindow.h"

Animation* Animation::instance()
{
    static Animation* panel = new Animation;
    return panel;
}

Animation::Animation() : QDockWidget(MainWindow::instance())
{
    setWindowTitle(tr("Animation"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    MainWindow::instance()->addDockWidget(Qt::RightDockWidgetArea, this);
    hide();
}

