#pragma once

#include "camera.h"
#include "frameclock.h"
#include "glgpu.h"
#include "light.h"
#include "meshrenderer.h"
#include "viewoptions.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QTimer>

#include <cstdint>

class QOpenGLFunctions_2_1;

// The OpenGL viewport in the middle of the main window. It keeps the selection (a part ID, -1
// for none) and the mode, draws the model with its selection highlight, the axis arrows, the
// ground grid, the axis labels and the mode name, and turns mouse drags into camera, scene and
// part moves. It installs the GL implementation of the model's GPU interface when it is made,
// so every texture and program lives in its share group. Its own context joins that group when
// its window first paints it: a frame grabbed before the window is shown would be drawn in a
// context of its own, without the program's textures.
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

    // The viewport, made hidden on the first call after none was left; its owner (the main
    // window, which makes it its central widget) deletes it.
    static Gfx* instance();
    ~Gfx() override;

    int selection() const { return selected; }
    int mode() const { return currentMode; }
    // What the animation mode plays: the script state of the parts, or their default animations.
    bool scriptAnimation() const { return renderer.scriptAnimation; }
    // Draw from buffer objects (the default) or straight from the parts' arrays: for comparing
    // the two.
    void setDrawFromBuffers(bool on) { renderer.useBuffers = on; }
    // Points of the model named on the view (pieces a game's script uses), in the model's space.
    struct Mark
    {
        Vec3 at;
        QString text;
    };
    void setMarks(std::vector<Mark> points);
    // Draws the parts where a game's script placed them (their script state), whatever the
    // mode, with copies of parts besides (the pieces it threw away).
    void setGamePose(bool on, std::vector<MeshRenderer::PlacedPart> copies = {});
    bool gamePose() const { return renderer.gamePose; }
    // Replaces the clock of the default animations (seconds they have run): tests set their own.
    void setAnimationTime(std::function<double()> seconds)
    {
        renderer.animationTime = std::move(seconds);
    }

    // Makes a context of the viewport's share group current, for GL work outside painting.
    void makeContextCurrent();

    // The GPU interface the viewport installed, on which the model's textures live.
    Gpu& gpuInterface() { return gpu; }
    // Textures, through the GPU interface (see Gpu).
    uint32_t bindTexture(const QImage& image);
    int textureWidth(uint32_t id);
    int textureHeight(uint32_t id);
    QImage textureImage(uint32_t id);
    QImage texturePicture(uint32_t id);
    void destroyTexture(uint32_t& id);
    // Tells a texture from an earlier one with the same id (see Gpu); 0 for none.
    uint64_t textureStamp(uint32_t id) const { return gpu.textureStamp(id); }
    // A new texture from an image file, 0 when the file is missing or unreadable.
    uint32_t loadTextureFile(const QString& fileName);

    // The rotation of the whole scene, column-major.
    float sceneMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The scene turned to show the model from above and from its front-right side (30 degrees
    // down, 45 around): the view a new window and a newly opened model start with.
    static Matrix4 threeQuarterView();
    // The sides the view shortcuts show: the model's front, and turned a quarter about the y
    // axis (seen from x) or about the x axis (seen from y).
    enum class Side
    {
        Front,
        FromX,
        FromY
    };
    static Matrix4 sideView(Side side);

    const ViewOptions& viewOptions() const { return options; }
    void setViewOptions(const ViewOptions& chosen);
    // The ground grid's spacing in model units, which framing fits to the model (see
    // gridSpacing); the axis arrows are three times as long.
    float gridSpacing() const { return grid; }
    Camera camera;
    Light light;

signals:
    // The selection changed; the main window connects the geometry graph first, then the docks.
    void selectionChange(int ID);
    // An edit-mode drag is about to move the selected part (`origin`: its origin alone), and
    // the button that moved it was released: one edit from press to release.
    void partDragStarted(bool origin);
    void partDragFinished();
    // Framing fitted the grid to the model.
    void gridChanged(float spacing);

public slots:
    void updateSelection(int id);
    void setScriptAnimation(bool on);
    // Places the camera so that the whole model fits the view, keeping the scene's rotation,
    // and fits the grid and the axis arrows to it.
    void frameModel();
    // Turns the scene to the three-quarter view and frames the model.
    void showThreeQuarterView();
    // Turns the scene to show that side and frames the model, whatever its size.
    void showSide(Side side);
    void showSelection();
    void hideSelection();
    void setViewMode();
    void setEditMode();
    void setAnimateMode();
    void updateGL();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void initializeGL() override;
    void paintGL() override;

private:
    Gfx();

    void setMode(Mode mode);
    // The camera's width factor from the view's size in device pixels, which it returns: the
    // one place the frame and the framing take it from.
    QSize fitCameraToView();
    bool drag(Qt::MouseButtons buttons, QPoint to);
    void setLight(QOpenGLFunctions_2_1* gl);
    void drawHighlight(QOpenGLFunctions_2_1* gl, const Matrix4& scene);
    void drawAxes(QOpenGLFunctions_2_1* gl, const Matrix4& scene);
    void drawUnitBounds(QOpenGLFunctions_2_1* gl, const Matrix4& scene);
    void drawModel(QOpenGLFunctions_2_1* gl, const Matrix4& scene);
    void drawTexts(const Matrix4& scene);
    void drawMarks(const Matrix4& scene);
    QString modeName() const;

    int lastX = 0;
    int lastY = 0;
    Qt::MouseButtons lastButtons;
    // A left press not yet moved further than a click may: its release picks a part.
    bool clickPending = false;
    QPoint pressedAt;
    int selected = -1;
    bool partDragging = false;
    bool selectionVisible = true;
    Mode currentMode = ViewMode;
    ViewOptions options;
    float grid = 4.0f;
    QTimer timer;
    FrameClock clock;
    MeshRenderer renderer;
    std::vector<Mark> marks;
    GlGpu gpu{this};
};
