#pragma once

#include "render/gfx.h"
#include "render/glformat.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>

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

// The main() of a benchmark that draws: an application with the program's OpenGL set-up, then
// `prepare` (showing the viewport, say), then the benchmarks the command line names.
inline int runDrawingBenchmarks(int argc, char** argv, const std::function<void()>& prepare)
{
    prepareOpenGL();
    QApplication application(argc, argv);
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
