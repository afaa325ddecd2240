#pragma once

#include <QDockWidget>
#include <QPointer>

class TextureView;

// The dock that shows the selected part's first texture with its texture-coordinate layout
// (a TextureView). Floating, it takes the size of each newly selected part's first texture;
// docked, it keeps its size.
class TextureViewer : public QDockWidget
{
    Q_OBJECT

public:
    explicit TextureViewer(QWidget* parent = nullptr);

    // The dock the main window made; null before it and after the window is gone.
    static TextureViewer* instance() { return current; }

    TextureView* view() const { return textureView; }

public slots:
    // Shows part `ID` (-1: none). The part already shown again changes nothing.
    void updateSelection(int ID);

private:
    TextureView* textureView = nullptr;

    static inline QPointer<TextureViewer> current;
};
