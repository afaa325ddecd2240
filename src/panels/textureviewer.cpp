#include "textureviewer.h"

#include "app/mainwindow.h"

TextureViewer* TextureViewer::instance()
{
    static TextureViewer* panel = new TextureViewer;
    return panel;
}

TextureViewer::TextureViewer() : QDockWidget(MainWindow::instance())
{
    setWindowTitle(tr("Texture viewer"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    MainWindow::instance()->addDockWidget(Qt::RightDockWidgetArea, this);
    hide();
}

