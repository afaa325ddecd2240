#include "geometrygraph.h"

#include "app/mainwindow.h"

GeometryGraph* GeometryGraph::instance()
{
    static GeometryGraph* panel = new GeometryGraph;
    return panel;
}

GeometryGraph::GeometryGraph() : QDockWidget(MainWindow::instance())
{
    setWindowTitle(tr("Geometry Graph"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    MainWindow::instance()->addDockWidget(Qt::RightDockWidgetArea, this);
    hide();
}

