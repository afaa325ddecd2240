#pragma once

#include "standindock.h"

#include <QPointer>

// Stand-in for the Texture viewer panel until it is built.
class TextureViewer : public StandInDock
{
    Q_OBJECT

public:
    explicit TextureViewer(QWidget* parent);
    // The dock the main window made; null before it and after the window is gone.
    static TextureViewer* instance() { return current; }

public slots:
    void updateSelection(int) {}

private:
    static inline QPointer<TextureViewer> current;
};
