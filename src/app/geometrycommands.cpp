#include "mainwindow.h"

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
    Mesh* root = Mesh::instance();
    Mesh* merged = root->mergeTree();
    root->destroy();
    root->copy(merged);
    root->computeInfo();
    refreshAndRedraw();
    // The root now holds the merged part's data; what the merged part still names is the
    // root's, so it is emptied before it goes.
    merged->child = merged->next = nullptr;
    merged->tex.clear();
    delete merged;
}
