#include "textureviewer.h"

TextureViewer* TextureViewer::instance()
{
    static TextureViewer* panel = new TextureViewer;
    return panel;
}

TextureViewer::TextureViewer() : StandInDock(tr("Texture viewer")) {}
