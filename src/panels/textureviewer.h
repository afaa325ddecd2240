#pragma once

#include "standindock.h"

// Stand-in for the Texture viewer panel until it is built.
class TextureViewer : public StandInDock
{
    Q_OBJECT

public:
    static TextureViewer* instance();

public slots:
    void updateSelection(int) {}

private:
    TextureViewer();
};
