#include "textureview.h"

#include "glstate.h"

#include "mesh/mesh.h"

#include <QOpenGLFunctions_2_1>

#include <cmath>

TextureView::TextureView(QWidget* parent) : QOpenGLWidget(parent)
{
    timer.setParent(this);
    timer.setObjectName(QStringLiteral("pulseTimer"));
    timer.setInterval(50);
    connect(&timer, &QTimer::timeout, this, &TextureView::updateGL);
    pulseClock.start();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(128);
}

void TextureView::showPart(int id)
{
    shown = id;
    updateGL();
}

uint8_t TextureView::pulseGrey(qint64 ms)
{
    const float c = std::cos(0.003f * static_cast<float>(ms));
    return static_cast<uint8_t>(static_cast<int>(std::trunc(c * 127.0)) + 128);
}

void TextureView::updateGL()
{
    update();
}

void TextureView::showEvent(QShowEvent* event)
{
    timer.start();
    QOpenGLWidget::showEvent(event);
}

void TextureView::hideEvent(QHideEvent* event)
{
    timer.stop();
    QOpenGLWidget::hideEvent(event);
}

// The view spans [0, 1] x [0, 1] with y growing downwards, so a texture coordinate (s, t) and
// the point (u, v) of the layout land at the same place, t = v = 0 at the top.
void TextureView::paintGL()
{
    QOpenGLFunctions_2_1* gl = glFunctions();
    if (!gl)
        return;
    gl->glMatrixMode(GL_PROJECTION);
    gl->glLoadIdentity();
    gl->glOrtho(0, 1, 1, 0, -1, 1);
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();
    gl->glClearColor(0, 0, 0, 0);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Mesh* part = shown < 0 ? nullptr : Mesh::instance()->getMesh(shown);
    if (!part)
        return;

    if (!part->tex.empty()) {
        gl->glColor4ub(255, 255, 255, 255);
        gl->glEnable(GL_TEXTURE_2D);
        gl->glBindTexture(GL_TEXTURE_2D, part->tex.front());
        gl->glBegin(GL_QUADS);
        static const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& corner : corners) {
            gl->glTexCoord2iv(corner);
            gl->glVertex2iv(corner);
        }
        gl->glEnd();
        gl->glDisable(GL_TEXTURE_2D);
    }

    // One (u, v) pair per vertex, as the drawing of the model takes them.
    if (!part->tcoord.empty() && part->tcoord.size() == 2 * part->vertex.size()) {
        const uint8_t grey = pulseGrey(pulseClock.elapsed());
        gl->glColor4ub(grey, grey, grey, 255);
        gl->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        gl->glEnableClientState(GL_VERTEX_ARRAY);
        gl->glDisableClientState(GL_NORMAL_ARRAY);
        gl->glVertexPointer(2, GL_FLOAT, 0, part->tcoord.data());
        triangles.draw(gl, *part);
        // The array belongs to the part, which may go away before the next frame.
        gl->glDisableClientState(GL_VERTEX_ARRAY);
        gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
}
