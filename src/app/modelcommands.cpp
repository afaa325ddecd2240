// Not built yet: replaced by the primitive and transform commands.
#include "mainwindow.h"

void MainWindow::createCube() {}
void MainWindow::createSphere() {}
void MainWindow::createCylinder() {}
void MainWindow::createCone() {}
void MainWindow::createTorus() {}
void MainWindow::createEmpty() {}
void MainWindow::mirrorX() {}
void MainWindow::mirrorY() {}
void MainWindow::mirrorZ() {}
void MainWindow::flipXY() {}
void MainWindow::flipYZ() {}
void MainWindow::flipXZ() {}
void MainWindow::scale() {}
