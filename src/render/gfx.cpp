#include "gfx.h"

#include "mesh/mesh.h"
#include "panels/geometrygraph.h"

Gfx* Gfx::instance()
{
    static Gfx* gfx = new Gfx;
    return gfx;
}

Gfx::Gfx() = default;

void Gfx::updateSelection(int id)
{
    Mesh* root = Mesh::instance();
    if (id >= 0 && root->getMesh(id) == root && root->isEmptyModel())
        id = -1;
    if (id == selected)
        return;
    selected = id;
    updateGL();
    GeometryGraph::instance()->updateSelectionID(id);
    emit selectionChange(id);
}

void Gfx::showSelection()
{
    if (!selectionVisible) {
        selectionVisible = true;
        updateGL();
    }
}

void Gfx::hideSelection()
{
    if (selectionVisible) {
        selectionVisible = false;
        updateGL();
    }
}

void Gfx::setViewMode()
{
    currentMode = ViewMode;
    updateGL();
}

void Gfx::setEditMode()
{
    currentMode = EditMode;
    updateGL();
}

void Gfx::setAnimateMode()
{
    currentMode = AnimateMode;
    updateGL();
}

void Gfx::updateGL()
{
    update();
}
