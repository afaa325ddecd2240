/*
 * Keeps the state of the 3D view (camera, scene matrix, selection, mode, options, marks), changes
 * it from mouse input and setters, and draws it. Changes end in updateGL(), which asks for a
 * repaint; paintGL() then builds the frame from that state. Outside EditMode a drag changes the
 * view, in EditMode the selected part. Within a frame the order matters: camera and light come
 * first, then the model, the highlight that inverts it, the axes, and last the texts and marks
 * painted with QPainter.
 */
#include "gfx.h"

#include "framing.h"
#include "glstate.h"
#include "sceneshapes.h"
#include "viewdrags.h"

#include "formats/imagefile.h"
#include "mesh/mesh.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLFunctions_2_1>
#include <QPainter>
#include <QPointer>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Where a point of the scene shows in a view of `size` pixels; none behind the eye.
std::optional<QPointF> onScreen(const Matrix4& toClip, const Vec3& p, QSize size)
{
    // One row of the matrix times the point, with 1 as its fourth coordinate.
    auto clip = [&](int row) {
        return toClip.at(row, 0) * p.x + toClip.at(row, 1) * p.y + toClip.at(row, 2) * p.z
            + toClip.at(row, 3);
    };
    // A w of zero cannot be divided by, and a negative one would mirror a point behind the eye
    // into the view. In front, x / w = 0 lands at half the width, and y is flipped because pixels
    // count downwards.
    const float w = clip(3);
    if (w <= 0.0f)
        return std::nullopt;
    return QPointF((clip(0) / w + 1.0f) * 0.5f * size.width(),
                   (1.0f - clip(1) / w) * 0.5f * size.height());
}

} // namespace

Gfx* Gfx::instance()
{
    // The guarded pointer turns null when the widget is deleted, so a later call makes a new
    // viewport instead of returning a dangling one.
    static QPointer<Gfx> viewport;
    if (!viewport)
        viewport = new Gfx;
    return viewport;
}

Gfx::Gfx()
{
    // The timer is held by value and is also a child. It is destroyed before the QObject base
    // deletes its children and leaves their list then, so it is not deleted twice.
    timer.setParent(this);
    timer.setObjectName(QStringLiteral("frameTimer"));
    // About 60 frames a second, while setMode() keeps the timer running.
    timer.setInterval(16);
    timer.setSingleShot(false);
    connect(&timer, &QTimer::timeout, this, &Gfx::updateGL);
    Gpu::install(&gpu);
}

Gfx::~Gfx()
{
    // The installed pointer leads to a member of this object, so it is withdrawn before that
    // member goes.
    Gpu::install(nullptr);
}

void Gfx::makeContextCurrent()
{
    gpu.makeCurrent();
}

uint32_t Gfx::bindTexture(const QImage& image)
{
    return gpu.createTexture(image);
}

int Gfx::textureWidth(uint32_t id)
{
    return gpu.textureWidth(id);
}

int Gfx::textureHeight(uint32_t id)
{
    return gpu.textureHeight(id);
}

QImage Gfx::textureImage(uint32_t id)
{
    return gpu.textureImage(id);
}

QImage Gfx::texturePicture(uint32_t id)
{
    return gpu.texturePicture(id);
}

void Gfx::destroyTexture(uint32_t& id)
{
    gpu.destroyTexture(id);
}

uint32_t Gfx::loadTextureFile(const QString& fileName)
{
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    return ::loadTextureFile(fileName);
}

void Gfx::updateSelection(int id)
{
    Mesh* root = Mesh::instance();
    // In an empty model the root is nothing to select, so choosing it counts as choosing nothing
    // (-1).
    if (id >= 0 && root->getMesh(id) == root && root->isEmptyModel())
        id = -1;
    // Stopping here for an unchanged id also ends the loop when a listener of selectionChange()
    // sets the same id again.
    if (id == selected)
        return;
    selected = id;
    updateGL();
    emit selectionChange(id);
}

void Gfx::setScriptAnimation(bool on)
{
    if (renderer.scriptAnimation != on) {
        renderer.scriptAnimation = on;
        updateGL();
    }
}

void Gfx::setGamePose(bool on, std::vector<MeshRenderer::PlacedPart> copies)
{
    renderer.gamePose = on;
    // Switching the pose off drops the copies, whatever list was passed along.
    renderer.copies = on ? std::move(copies) : std::vector<MeshRenderer::PlacedPart>();
    updateGL();
}

void Gfx::setMarks(std::vector<Mark> points)
{
    marks = std::move(points);
    updateGL();
}

// A cross and the name at each mark, over the model.
void Gfx::drawMarks(const Matrix4& scene)
{
    if (marks.empty())
        return;
    const Matrix4 toClip = camera.projection() * scene;
    QPainter painter(this);
    painter.setPen(QColor(255, 220, 0));
    for (const Mark& mark : marks) {
        const std::optional<QPointF> shown = onScreen(toClip, mark.at, size());
        if (!shown)
            continue;
        const QPointF at = *shown;
        painter.drawLine(at - QPointF(4, 0), at + QPointF(4, 0));
        painter.drawLine(at - QPointF(0, 4), at + QPointF(0, 4));
        painter.drawText(at + QPointF(6, -4), mark.text);
    }
}

QSize Gfx::fitCameraToView()
{
    // Pixels here are device pixels, as glViewport() needs, not the widget's logical ones. A view
    // of 1600 x 800 gets a width factor of 0.75 * 2 = 1.5. With an empty view the former factor
    // stays, which avoids dividing by zero.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    if (pixels.width() > 0 && pixels.height() > 0)
        camera.widthFactor = 0.75f * float(pixels.width()) / float(pixels.height());
    return pixels;
}

void Gfx::frameModel()
{
    // The width factor comes first, because Camera::frame() picks its distance from the narrower
    // side of the view.
    fitCameraToView();
    grid = ::gridSpacing(::frameModel(camera, sceneMatrix, Mesh::instance()));
    emit gridChanged(grid);
    updateGL();
}

Matrix4 Gfx::threeQuarterView()
{
    // The right-hand factor acts first: the model turns about its upright axis, then tips towards
    // the eye.
    return Matrix4::rotation(30.0f, {1, 0, 0}) * Matrix4::rotation(-45.0f, {0, 1, 0});
}

// A quarter turn built with the single-precision cosine of 90 degrees on the diagonal.
Matrix4 Gfx::sideView(Side side)
{
    // In single precision this is about -4.4e-8, not exactly 0.
    const float c = std::cos(static_cast<float>(M_PI / 2.0));
    const float front[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float fromX[3][3] = {{c, 0, -1}, {0, 1, 0}, {1, 0, c}};
    const float fromY[3][3] = {{1, 0, 0}, {0, c, -1}, {0, 1, c}};
    const float(*rows)[3] = side == Side::FromX ? fromX : side == Side::FromY ? fromY : front;
    Matrix4 view;
    // The tables are written row by row, while the matrix stores column after column: the -1 in
    // row 0, column 2 of fromX goes to m[8].
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            view.m[col * 4 + r] = rows[r][col];
    return view;
}

void Gfx::showThreeQuarterView()
{
    const Matrix4 view = threeQuarterView();
    // The new rotation must be in place before frameModel(), which turns the model's centre by it
    // to aim the camera.
    std::copy(view.m, view.m + 16, sceneMatrix);
    frameModel();
}

void Gfx::showSide(Side side)
{
    const Matrix4 view = sideView(side);
    std::copy(view.m, view.m + 16, sceneMatrix);
    frameModel();
}

void Gfx::setViewOptions(const ViewOptions& chosen)
{
    options = chosen;
    renderer.teamColour = {float(chosen.teamColour.redF()), float(chosen.teamColour.greenF()),
                           float(chosen.teamColour.blueF())};
    updateGL();
}

void Gfx::showSelection()
{
    if (!selectionVisible) {
        selectionVisible = true;
        updateGL();
    }
}

void Gfx::hideSelection()
{
    // Hiding leaves the selected id alone, so showSelection() brings the same highlight back.
    if (selectionVisible) {
        selectionVisible = false;
        updateGL();
    }
}

void Gfx::setMode(Mode mode)
{
    currentMode = mode;
    // The renderer's flag and the timer change together: frames follow one another by themselves
    // in AnimateMode, and on request in the other modes.
    renderer.animating = mode == AnimateMode;
    if (renderer.animating)
        timer.start();
    else
        timer.stop();
    updateGL();
}

void Gfx::setViewMode()
{
    setMode(ViewMode);
}

void Gfx::setEditMode()
{
    setMode(EditMode);
}

void Gfx::setAnimateMode()
{
    setMode(AnimateMode);
}

void Gfx::updateGL()
{
    // Qt merges several requests into one repaint, so setters may call this freely.
    update();
}

// A drag step needs the same single button as at the previous event, so the first move after
// a press only records where the pointer is.
bool Gfx::drag(Qt::MouseButtons buttons, QPoint to)
{
    // Left and right held together form a combined value that equals neither button, so that is
    // refused as well.
    if (buttons != lastButtons || (buttons != Qt::LeftButton && buttons != Qt::RightButton))
        return false;
    Mesh* root = Mesh::instance();
    const QPoint from(lastX, lastY);
    const bool left = buttons == Qt::LeftButton;
    if (currentMode != EditMode) {
        return left ? trackballDrag(sceneMatrix, size(), from, to)
                    : panDrag(camera, sceneMatrix, root, size(), from, to);
    }
    if (selected < 0)
        return false;
    // Announced once per drag and before the part first changes, so a listener still finds the old
    // position. The argument tells moving the origin (true) from moving the part (false).
    if (!partDragging) {
        partDragging = true;
        emit partDragStarted(left);
    }
    return left ? moveOriginDrag(camera, sceneMatrix, root, selected, size(), from, to)
                : movePartDrag(camera, sceneMatrix, root, selected, size(), from, to);
}

void Gfx::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held clears this, so that gesture no longer
    // ends as a click.
    clickPending = event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton;
    pressedAt = event->position().toPoint();
}

void Gfx::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // A click's small tremor neither turns nor moves anything; past it, the drag begins.
    if (clickPending) {
        // The distance is the sum of both axes: with a limit of 10, a move of 6 across and 3 down
        // still counts as a click. Returning here leaves lastButtons without the left button, so
        // the first move past the limit just records the point and the drag starts there, without
        // a jump.
        if ((at - pressedAt).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            return;
        clickPending = false;
    }
    if (drag(event->buttons(), at))
        updateGL();
    lastX = at.x();
    lastY = at.y();
    lastButtons = event->buttons();
}

void Gfx::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Read before the flag is cleared on the next line. The middle button picks on release without
    // this test.
    const bool click = event->button() == Qt::LeftButton && clickPending;
    clickPending = false;
    if (event->button() == Qt::MiddleButton || click)
        updateSelection(pickPart(camera, sceneMatrix, Mesh::instance(), size(), at));
    // The drag ends when the released button was among those held at the last recorded event, so
    // lastButtons must not be updated until after this test.
    if (partDragging && (event->button() & lastButtons)) {
        partDragging = false;
        emit partDragFinished();
    }
    lastX = at.x();
    lastY = at.y();
    lastButtons = event->buttons();
}

void Gfx::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 for one notch of a common wheel. Finer devices send less: 60 is half a notch,
    // which scales the distance by the square root of 0.9.
    camera.zoom(static_cast<float>(event->angleDelta().y()) / 120.0f);
    updateGL();
}

void Gfx::initializeGL()
{
    if (QOpenGLFunctions_2_1* gl = glFunctions())
        applyViewportState(gl);
}

void Gfx::setLight(QOpenGLFunctions_2_1* gl)
{
    const GLenum number = light.lightNumber;
    gl->glLightfv(number, GL_AMBIENT, light.ambient);
    gl->glLightfv(number, GL_DIFFUSE, light.diffuse);
    gl->glLightfv(number, GL_SPECULAR, light.specular);
    // The fourth value 0 makes this a direction, not a place. GL transforms it by the modelview
    // matrix current at the call, so paintGL() loads the identity first; the light then stays
    // fixed to the eye while the scene turns.
    const float position[4] = {light.direction.x, light.direction.y, light.direction.z, 0.0f};
    gl->glLightfv(number, GL_POSITION, position);
    gl->glLightf(number, GL_LINEAR_ATTENUATION, light.linearAttenuation);
    gl->glEnable(number);
    // Lets glColor set the material under lighting; the lit axes and cube get their colours this
    // way.
    gl->glEnable(GL_COLOR_MATERIAL);
}

// The selected part drawn again over itself in inverted colours, then the red cube at its
// origin, once seen through the model and once shaded where it is in front.
void Gfx::drawHighlight(QOpenGLFunctions_2_1* gl, const Matrix4& scene)
{
    Mesh* root = Mesh::instance();
    gl->glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl->glDisable(GL_LIGHTING);
    gl->glEnable(GL_BLEND);
    // The result is the source times one minus what is already there. With the white set above,
    // 0.2 becomes 0.8; lighting is off so that the source stays white.
    gl->glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    // Equal depth admits fragments lying on the surface already drawn, so areas of the part behind
    // other surfaces are not inverted.
    gl->glDepthFunc(GL_EQUAL);
    renderer.highlightPass = true;
    renderer.draw(root, selected, root, scene);
    renderer.highlightPass = false;

    gl->glDepthFunc(GL_LESS);
    gl->glEnable(GL_LIGHTING);
    gl->glDisable(GL_BLEND);
    gl->glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    gl->glDepthFunc(GL_ALWAYS);
    gl->glDisable(GL_TEXTURE_2D);
    const Matrix4 marker = scene * Matrix4::translation(root->getPosition(selected));
    gl->glLoadMatrixf(marker.m);
    drawCube(gl, 1.0f);
    gl->glDepthFunc(GL_LESS);
    drawCube(gl, 1.0f);
    // The marker's matrix moved the modelview to the part's origin; what is drawn next expects the
    // scene's again.
    gl->glLoadMatrixf(scene.m);
    gl->glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Solid, as wire lines, or both: the lines in light grey, drawn over the surfaces they bound
// (which are pushed back a little in depth for them).
void Gfx::drawModel(QOpenGLFunctions_2_1* gl, const Matrix4& scene)
{
    Mesh* root = Mesh::instance();
    const ViewOptions::Surfaces surfaces = options.surfaces;
    gl->glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (surfaces != ViewOptions::Surfaces::Wireframe) {
        const bool under = surfaces == ViewOptions::Surfaces::WireframeOverSolid;
        if (under) {
            gl->glEnable(GL_POLYGON_OFFSET_FILL);
            gl->glPolygonOffset(1.0f, 1.0f);
        }
        renderer.draw(root, -1, root, scene);
        gl->glDisable(GL_POLYGON_OFFSET_FILL);
        // The plain solid view ends here; the other two go on to the lines.
        if (!under)
            return;
    }
    gl->glDisable(GL_LIGHTING);
    gl->glDisable(GL_TEXTURE_2D);
    gl->glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // Without culling, the edges of faces turned away show too.
    gl->glDisable(GL_CULL_FACE);
    renderer.highlightPass = true;
    renderer.draw(root, -1, root, scene);
    // The renderer outlives this call, so a flag left set would carry over into the next solid
    // pass.
    renderer.highlightPass = false;
    gl->glEnable(GL_CULL_FACE);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glEnable(GL_LIGHTING);
    gl->glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Sizes follow the grid, so the axes suit a small model as well as a large one: with squares of 5
// the arrows are 15 long and 0.3 thick, and drawTexts() puts the labels at 17.5.
void Gfx::drawAxes(QOpenGLFunctions_2_1* gl, const Matrix4& scene)
{
    gl->glDisable(GL_TEXTURE_2D);
    gl->glEnable(GL_LIGHTING);
    gl->glShadeModel(GL_SMOOTH);
    const Vec3 origin;
    // Three squares of the grid long (out of the model's sides), a fiftieth of that thick.
    const float length = 3.0f * grid, width = length * 0.02f;
    gl->glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    drawArrow(gl, scene, origin, {length, 0.0f, 0.0f}, width);
    gl->glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    drawArrow(gl, scene, origin, {0.0f, length, 0.0f}, width);
    gl->glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    drawArrow(gl, scene, origin, {0.0f, 0.0f, length}, width);
    gl->glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (options.grid)
        drawGrid(gl, grid);
    if (options.unitBounds)
        drawUnitBounds(gl, scene);
}

// In yellow: three circles of the sphere and a cross at the midpoint, in model space.
void Gfx::drawUnitBounds(QOpenGLFunctions_2_1* gl, const Matrix4& scene)
{
    const Mesh* root = Mesh::instance();
    // Bounds stored with the model take precedence; otherwise they are worked out anew whenever
    // this is drawn.
    const UnitBounds bounds = root->unitBounds ? *root->unitBounds : computeUnitBounds(root);
    gl->glDisable(GL_LIGHTING);
    gl->glDisable(GL_TEXTURE_2D);
    gl->glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    drawSphereOutline(gl, scene, bounds.midpoint, bounds.radius);
    gl->glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl->glEnable(GL_LIGHTING);
}

QString Gfx::modeName() const
{
    switch (currentMode) {
    case EditMode:
        return tr("Editing mode");
    case ViewMode:
        return tr("Viewing mode");
    case AnimateMode:
        return tr("Animation mode");
    }
    // Reached just for a value outside the enumeration.
    return {};
}

// The axis labels (black, then white over them) where their points project, and the mode
// name at the bottom left, its baseline 5 pixels above the edge. QPainter works in logical
// pixels; it changes GL state, which the next frame sets again.
void Gfx::drawTexts(const Matrix4& scene)
{
    const Matrix4 toClip = camera.projection() * scene;
    struct Label
    {
        QPointF at;
        QString text;
    };
    QList<Label> labels;
    // A little beyond the arrows' tips.
    const float at = 3.5f * grid;
    const std::pair<Vec3, const char*> axes[] = {
        {{at, 0.0f, 0.0f}, "x"}, {{0.0f, at, 0.0f}, "y"}, {{0.0f, 0.0f, at}, "z"}};
    for (const auto& [point, text] : axes)
        if (const std::optional<QPointF> shown = onScreen(toClip, point, size()))
            labels.append({*shown, QString::fromLatin1(text)});
    // This painter ends with the method, which lets drawMarks() open its own: a widget can have
    // one active painter at a time.
    QPainter painter(this);
    painter.setFont(QFont());
    for (const QColor& colour : {QColor(Qt::black), QColor(Qt::white)}) {
        painter.setPen(colour);
        for (const Label& label : labels)
            painter.drawText(label.at, label.text);
    }
    painter.setPen(Qt::white);
    painter.drawText(QPointF(0.0, height() - 5.0), modeName());
}

void Gfx::paintGL()
{
    QOpenGLFunctions_2_1* gl = glFunctions();
    if (!gl)
        return;
    applyViewportState(gl);
    Mesh* root = Mesh::instance();
    // The step spans the whole time since the last frame drawn, in every mode, however long the
    // view stood still.
    root->animate(clock.step());

    // Comes before camera.projection(), which reads the width factor set here.
    const QSize pixels = fitCameraToView();
    gl->glViewport(0, 0, pixels.width(), pixels.height());
    const QColor& background = options.background;
    gl->glClearColor(float(background.redF()), float(background.greenF()),
                     float(background.blueF()), 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glMatrixMode(GL_PROJECTION);
    gl->glLoadMatrixf(camera.projection().m);
    gl->glMatrixMode(GL_MODELVIEW);
    // The camera's look-at is already part of the projection, so the identity here means eye space
    // for setLight().
    gl->glLoadIdentity();
    setLight(gl);

    const Matrix4 scene = Matrix4::fromArray(sceneMatrix);
    gl->glLoadMatrixf(scene.m);
    drawModel(gl, scene);
    // Must directly follow the model, whose colours and depths in the frame buffer it works on.
    if (selected >= 0 && selectionVisible)
        drawHighlight(gl, scene);
    drawAxes(gl, scene);
    drawTexts(scene);
    drawMarks(scene);
}
