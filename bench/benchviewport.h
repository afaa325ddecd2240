#pragma once

#include "render/gfx.h"

#include <QEventLoop>
#include <QTimer>

// Shows the viewport at 400 x 300 and waits for its first frame: its context joins the program's
// share group only when its window first paints it. For benchmarks that draw.
inline Gfx* showViewport()
{
    Gfx* gfx = Gfx::instance();
    QEventLoop firstFrame;
    QObject::connect(gfx, &QOpenGLWidget::frameSwapped, &firstFrame, &QEventLoop::quit);
    QTimer::singleShot(5000, &firstFrame, &QEventLoop::quit);
    gfx->resize(400, 300);
    gfx->show();
    firstFrame.exec();
    return gfx;
}
