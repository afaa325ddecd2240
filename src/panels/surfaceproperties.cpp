#include "surfaceproperties.h"

#include "app/mainwindow.h"

SurfaceProperties* SurfaceProperties::instance()
{
    static SurfaceProperties* panel = new SurfaceProperties;
    return panel;
}

SurfaceProperties::SurfaceProperties() : QDockWidget(MainWindow::instance())
{
    setWindowTitle(tr("Surface properties"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    MainWindow::instance()->addDockWidget(Qt::RightDockWidgetArea, this);
    hide();
}

