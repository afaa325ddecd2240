/*
 * Runs the split of the selected part and the merge of the whole model as one history step each,
 * then refreshes graph, totals and view.
 */
#include "mainwindow.h"

#include "edit/commands.h"
#include "edit/history.h"
#include "mesh/mergeall.h"
#include "mesh/mesh.h"
#include "render/gfx.h"

void MainWindow::splitMesh()
{
    History::record(tr("split components"), [] {
        if (Mesh* part = Mesh::instance()->getMesh(Gfx::instance()->selection()))
            splitParts({part});
    });
    refreshAndRedraw();
}

void MainWindow::mergeAll()
{
    History::record(tr("merge all"), [] { mergeAllParts(Mesh::instance()); });
    refreshAndRedraw();
}
