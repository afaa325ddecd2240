/*
 * Sets the process-wide OpenGL defaults; the offscreen context of GlGpu takes both its format and
 * its share group from what is set here.
 */
#include "glformat.h"

#include <QCoreApplication>
#include <QSurfaceFormat>

void prepareOpenGL()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(format);
}
