/*
 * Keeps the texture view in step with the selection: updateSelection() sizes the floating dock,
 * then hands the part on to the view.
 */
#include "textureviewer.h"

#include "mesh/mesh.h"
#include "render/gfx.h"
#include "render/textureview.h"

TextureViewer::TextureViewer(QWidget* parent) : QDockWidget(parent)
{
    current = this;
    setObjectName(QStringLiteral("textureViewer"));
    setWindowTitle(tr("Texture viewer"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    textureView = new TextureView;
    setWidget(textureView);
    // A tab raised over the viewer hides it without the view hearing of it.
    connect(this, &QDockWidget::visibilityChanged, textureView, &TextureView::updatePulse);
}

void TextureViewer::updateSelection(int ID)
{
    // The view's own record of its part is the state compared, so reselecting a part does not undo
    // a size the user gave the dock.
    if (ID == textureView->part())
        return;
    const Mesh* part = ID < 0 ? nullptr : Mesh::instance()->getMesh(ID);
    // Goes through the owner, so a part that shares textures is measured by the shared list.
    const std::vector<uint32_t>* textures = part ? &textureOwner(*part).tex : nullptr;
    if (textures && !textures->empty() && isFloating()) {
        Gfx* gfx = Gfx::instance();
        resize(gfx->textureWidth(textures->front()), gfx->textureHeight(textures->front()));
    }
    textureView->showPart(ID);
}
