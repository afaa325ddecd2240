#pragma once

// Stand-in for the Texture viewer panel: an empty dock with the connections the main window makes.
// Replaced by the real panel.

#include <QDockWidget>

class TextureViewer : public QDockWidget
{
    Q_OBJECT

public:
    static TextureViewer* instance();

public slots:
    void updateSelection(int) {}

private:
    TextureViewer();
};
