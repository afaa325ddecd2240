#include "textureviewer.h"

TextureViewer::TextureViewer(QWidget* parent) : StandInDock(tr("Texture viewer"), parent)
{
    current = this;
}
