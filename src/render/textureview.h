#pragma once

#include "triangledrawer.h"

#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QTimer>

#include <cstdint>

// A small GL view of one part's first texture, stretched over the whole view with t = 0 at the
// top, and the part's texture-coordinate layout drawn over it as a wireframe whose grey level
// pulses. Its context is in the viewport's share group, so the parts' texture ids are valid
// here. It redraws 20 times a second while it is visible, and not at all while hidden.
class TextureView : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit TextureView(QWidget* parent = nullptr);

    // The ID of the part shown, -1 for none.
    int part() const { return shown; }
    // Shows part `id` (-1: none, the view stays black) and redraws.
    void showPart(int id);

    // The wireframe's grey level `ms` milliseconds into the pulse: from 255 down to 1 and back,
    // a period of about 2.1 s.
    static uint8_t pulseGrey(qint64 ms);

public slots:
    void updateGL();

protected:
    void paintGL() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int shown = -1;
    QTimer timer;
    QElapsedTimer pulseClock;
    TriangleDrawer triangles;
};
