#include "textureview.h"

#include "glstate.h"

#include "mesh/mesh.h"

#include <QGuiApplication>
#include <QOpenGLFunctions_2_1>

#include <cmath>

TextureView::TextureView(QWidget* parent) : QOpenGLWidget(parent)
{
    timer.setParent(this);
    timer.setObjectName(QStringLiteral("pulseTimer"));
    timer.setInterval(100);
    connect(&timer, &QTimer::timeout, this, &TextureView::updateGL);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                programActive = state == Qt::ApplicationActive;
                updatePulse();
            });
    pulseClock.start();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(128);
}

namespace {

// One (u, v) pair per vertex, as the drawing of the model takes them.
bool hasLayout(const Mesh* part)
{
    return part && !part->tcoord.empty() && part->tcoord.size() == 2 * part->vertex.size();
}

} // namespace

void TextureView::showPart(int id)
{
    shown = id;
    updateGL();
}

void TextureView::updatePulse()
{
    const bool wanted = isVisible() && !visibleRegion().isEmpty() && programActive;
    if (wanted && !timer.isActive())
        timer.start();
    else if (!wanted)
        timer.stop();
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
    QOpenGLWidget::showEvent(event);
    updatePulse();
}

void TextureView::hideEvent(QHideEvent* event)
{
    QOpenGLWidget::hideEvent(event);
    updatePulse();
}

void TextureView::resizeEvent(QResizeEvent* event)
{
    QOpenGLWidget::resizeEvent(event);
    updatePulse();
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

    // A part sharing the model's textures draws with the owner's.
    const std::vector<uint32_t>& textures = textureOwner(*part).tex;
    if (!textures.empty()) {
        gl->glColor4ub(255, 255, 255, 255);
        gl->glEnable(GL_TEXTURE_2D);
        gl->glBindTexture(GL_TEXTURE_2D, textures.front());
        gl->glBegin(GL_QUADS);
        static const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& corner : corners) {
            gl->glTexCoord2iv(corner);
            gl->glVertex2iv(corner);
        }
        gl->glEnd();
        gl->glDisable(GL_TEXTURE_2D);
    }

    if (hasLayout(part)) {
        const uint8_t grey = pulseGrey(pulseTime());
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
