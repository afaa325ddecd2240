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
    if (ID == textureView->part())
        return;
    const Mesh* part = ID < 0 ? nullptr : Mesh::instance()->getMesh(ID);
    if (part && !part->tex.empty() && isFloating()) {
        Gfx* gfx = Gfx::instance();
        resize(gfx->textureWidth(part->tex.front()), gfx->textureHeight(part->tex.front()));
    }
    textureView->showPart(ID);
}
