#include "mainwindow.h"

#include "mesh/mergeall.h"
#include "mesh/mesh.h"
#include "render/gfx.h"

void MainWindow::splitMesh()
{
    Mesh* root = Mesh::instance();
    if (Mesh* part = root->getMesh(Gfx::instance()->selection())) {
        part->splitComponents();
        root->computeInfo();
    }
    refreshAndRedraw();
}

void MainWindow::mergeAll()
{
    mergeAllParts(Mesh::instance());
    refreshAndRedraw();
}
