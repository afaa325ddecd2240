#include "mainwindow.h"

#include "edit/history.h"
#include "mesh/mergeall.h"
#include "mesh/mesh.h"
#include "render/gfx.h"

void MainWindow::splitMesh()
{
    History::record(tr("split components"), [] {
        Mesh* root = Mesh::instance();
        if (Mesh* part = root->getMesh(Gfx::instance()->selection())) {
            part->splitComponents();
            root->computeInfo();
        }
    });
    refreshAndRedraw();
}

void MainWindow::mergeAll()
{
    History::record(tr("merge all"), [] { mergeAllParts(Mesh::instance()); });
    refreshAndRedraw();
}
