#pragma once

// Stand-in for the viewport: keeps the selection, the mode, the scene matrix and the camera,
// and draws nothing. Replaced by the OpenGL viewport.

#include "camera.h"

#include <QOpenGLWidget>

class Gfx : public QOpenGLWidget
{
    Q_OBJECT

public:
    enum Mode
    {
        EditMode = 0,
        ViewMode = 1,
        AnimateMode = 2
    };

    static Gfx* instance();

    int selection() const { return selected; }
    int mode() const { return currentMode; }

    float sceneMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Camera camera;

signals:
    void selectionChange(int ID);

public slots:
    void updateSelection(int id);
    void showSelection();
    void hideSelection();
    void setViewMode();
    void setEditMode();
    void setAnimateMode();
    void updateGL();

private:
    Gfx();

    int selected = -1;
    bool selectionVisible = true;
    int currentMode = ViewMode;
};
