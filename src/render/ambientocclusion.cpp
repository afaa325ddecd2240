#include "ambientocclusion.h"

#include "gfx.h"
#include "glstate.h"
#include "occlusioncount.h"
#include "occlusiongl.h"
#include "occlusionscene.h"

#include "formats/datafolder.h"
#include "mesh/matrix4.h"
#include "mesh/mesh.h"

#include <QByteArray>
#include <QDebug>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

using namespace Occlusion;

namespace {

bool fallbackForced()
{
    const QByteArray value = qgetenv("VELDRIMAX_AO_FALLBACK");
    return !value.isEmpty() && value != "0";
}

bool offersShaderPath()
{
    const auto* extensions = reinterpret_cast<const char*>(
        QOpenGLContext::currentContext()->functions()->glGetString(GL_EXTENSIONS));
    const QByteArray list(extensions ? extensions : "");
    return list.contains("GL_ARB_depth_texture") && list.contains("GL_ARB_shader_objects");
}

QImage greyImage(int width, int height, const std::function<int(int texel)>& value)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<uchar>(std::clamp(value(y * width + x), 0, 255));
            line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = v;
        }
    }
    return image;
}

// One bake's GL work, in the context current when it was made: the progress
// callback may paint other windows, which makes their contexts current, so each
// report comes back to it.
struct ViewQueue;
struct ViewThread;

class Baker
{
public:
    Baker(const Scene& scene_, const std::vector<Vec3>& directions_, int width_, int height_,
          int threads_, const BakeProgress& progress_)
        : scene(scene_), directions(directions_), width(width_), height(height_), threads(threads_),
          progress(progress_), context(QOpenGLContext::currentContext()),
          surface(context->surface()), gl(glFunctions())
    {}

    // Each gives the baked picture, or a null image when cancelled or refused by
    // the GL.
    QImage withShaders(Shader& occluder, Shader& map);
    QImage onProcessor();

    bool cancelled() const { return stopped; }

private:
    // Reports the progress; false once the callback has asked to stop.
    bool report(int percent);
    int percentAfter(size_t done) const { return static_cast<int>(100 * done / directions.size()); }
    void drawScene(QOpenGLFunctions_2_1* functions, bool withCode) const;
    // One thread of the processor path, in its own context.
    void countViews(ViewThread& view, ViewQueue& queue) const;
    void drawTarget();
    void accumulate(Shader& map, const std::vector<GLuint>& maps, const Matrix4* lookups,
                    int count);

    const Scene& scene;
    const std::vector<Vec3>& directions;
    const int width;
    const int height;
    const int threads; // that draw and count on the processor path
    const BakeProgress& progress;
    QOpenGLContext* const context;
    QSurface* const surface;
    QOpenGLFunctions_2_1* const gl;
    bool stopped = false;
};

bool Baker::report(int percent)
{
    if (progress && !progress(percent))
        stopped = true;
    if (QOpenGLContext::currentContext() != context)
        context->makeCurrent(surface);
    return !stopped;
}

void Baker::drawScene(QOpenGLFunctions_2_1* functions, bool withCode) const
{
    functions->glEnableClientState(GL_VERTEX_ARRAY);
    functions->glVertexPointer(3, GL_FLOAT, 0, scene.position.data());
    if (withCode) {
        functions->glEnableClientState(GL_COLOR_ARRAY);
        functions->glColorPointer(3, GL_FLOAT, 0, scene.code.data());
    }
    functions->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scene.index.size()),
                              GL_UNSIGNED_INT, scene.index.data());
    functions->glDisableClientState(GL_COLOR_ARRAY);
    functions->glDisableClientState(GL_VERTEX_ARRAY);
}

void Baker::drawTarget()
{
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    gl->glEnableClientState(GL_NORMAL_ARRAY);
    gl->glClientActiveTexture(GL_TEXTURE0);
    gl->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl->glVertexPointer(3, GL_FLOAT, 0, scene.targetPosition.data());
    gl->glNormalPointer(GL_FLOAT, 0, scene.targetNormal.data());
    gl->glTexCoordPointer(2, GL_FLOAT, 0, scene.targetUV.data());
    gl->glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scene.targetPosition.size()));
    gl->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl->glDisableClientState(GL_NORMAL_ARRAY);
    gl->glDisableClientState(GL_VERTEX_ARRAY);
}

// Shadow maps of up to eight directions, then one pass of the map program over
// the part laid out in its texture coordinates, adding up per texel the
// directions it is seen from (red) and half the directions looked along (blue):
// a texel seen from a whole hemisphere gets 1.
QImage Baker::withShaders(Shader& occluder, Shader& map)
{
    const std::vector<GLuint> maps = createShadowMaps(gl);
    FrameBuffer sums(gl, width, height, GL_RGBA32F, true);
    // A driver without float colour buffers would add up nothing: a black picture.
    if (!sums.complete()) {
        qDebug() << "ambient occlusion: no float frame buffer to add up the directions in";
        gl->glDeleteTextures(batchSize, maps.data());
        return {};
    }
    setDrawingState(gl);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    FrameBuffer shadows(gl, frameSize, frameSize, 0, false);
    // Occluders are their faces turned to the light, as on the fallback path;
    // which side of the part faces a direction is the map program's business.
    gl->glEnable(GL_CULL_FACE);
    gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Surfaces facing the light must not shadow themselves.
    gl->glPolygonOffset(1.5f, 4.0f);
    gl->glEnable(GL_POLYGON_OFFSET_FILL);

    // Light-view clip space [-1, 1] to the shadow maps' [0, 1].
    Matrix4 toMap = Matrix4::translation({0.5f, 0.5f, 0.5f});
    for (int i = 0; i < 3; ++i)
        toMap.at(i, i) = 0.5f;
    Matrix4 lookups[batchSize];
    bool complete = true;
    for (size_t e = 0; e < directions.size() && complete; ++e) {
        const int slot = static_cast<int>(e % batchSize);
        shadows.attachDepth(maps[slot]);
        complete = shadows.complete();
        gl->glClear(GL_DEPTH_BUFFER_BIT);
        const Matrix4 view = lightView(directions[e], scene, 10.0f);
        lookups[slot] = toMap * view;
        loadMatrices(gl, view);
        occluder.bind();
        drawScene(gl, false);
        occluder.unbind();
        if (slot == batchSize - 1 || e + 1 == directions.size()) {
            sums.bind();
            accumulate(map, maps, lookups, slot + 1);
            shadows.bind();
        }
        if (!report(percentAfter(e)))
            break;
    }
    gl->glDeleteTextures(batchSize, maps.data());
    if (stopped || !complete) {
        if (!complete)
            qDebug() << "ambient occlusion: no frame buffer for the shadow maps";
        return {};
    }
    sums.bind();
    std::vector<float> added(4 * size_t(width) * size_t(height));
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl->glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, added.data());
    // Frame row y holds v = (y + 0.5) / height, the picture's row y (v = 0 at the
    // top).
    return greyImage(width, height, [&](int texel) {
        const float seen = added[4 * size_t(texel)], looked = added[4 * size_t(texel) + 2];
        return looked > 0.0f ? static_cast<int>(std::min(255.0f * seen / looked, 255.0f)) : 0;
    });
}

// Texels that several triangles share (mirrored or reused layouts) count the
// triangle seen from most directions, as the fallback counts a texel seen when
// any point of it is: the map program gives a fragment seen from more
// directions a smaller depth; a first pass keeps the least depth of each texel,
// a second adds up only the fragments at that depth.
void Baker::accumulate(Shader& map, const std::vector<GLuint>& maps, const Matrix4* lookups,
                       int count)
{
    gl->glViewport(0, 0, width, height);
    loadMatrices(gl, Matrix4());
    // The layout may wind either way.
    gl->glDisable(GL_CULL_FACE);
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glClear(GL_DEPTH_BUFFER_BIT);
    for (int i = batchSize - 1; i >= 0; --i) {
        gl->glActiveTexture(GL_TEXTURE0 + i);
        gl->glBindTexture(GL_TEXTURE_2D, maps[i]);
    }
    map.bind();
    map.setUniform1i("nb", count);
    for (int i = 0; i < batchSize; ++i) {
        map.setUniform1i(QByteArray("shadowmap" + QByteArray::number(i)).constData(), i);
        map.setUniformMatrix4fv(QByteArray("cam" + QByteArray::number(i)).constData(),
                                lookups[i].m);
    }
    drawTarget();
    gl->glDepthFunc(GL_EQUAL);
    gl->glDepthMask(GL_FALSE);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_ONE, GL_ONE);
    drawTarget();
    map.unbind();
    for (int i = batchSize - 1; i >= 0; --i) {
        gl->glActiveTexture(GL_TEXTURE0 + i);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
    gl->glDisable(GL_BLEND);
    gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl->glDepthMask(GL_TRUE);
    gl->glDepthFunc(GL_LESS);
    gl->glEnable(GL_POLYGON_OFFSET_FILL);
    gl->glEnable(GL_CULL_FACE);
    gl->glViewport(0, 0, frameSize, frameSize);
}

// The model drawn with its colour code, front faces only, from every direction;
// a texel counts once per direction from which at least one pixel shows it.
// The views of the processor path, taken by threads one at a time: which comes next, how many
// are counted, and the stop the Cancel button gives.
struct ViewQueue
{
    std::atomic<size_t> next{0};
    std::atomic<bool> halt{false};
    std::mutex mutex;
    std::condition_variable changed;
    size_t counted = 0;     // guarded by the mutex, as the next one
    size_t threadsDone = 0; //
};

// One thread of the processor path: a GL context of its own (made on the GUI thread, as Qt needs)
// that draws the views the thread takes, and the count of what they show.
struct ViewThread
{
    ViewThread(int width, int height, const QSurfaceFormat& format) : counter(width, height)
    {
        context.setFormat(format);
        context.create();
        surface.setFormat(context.format());
        surface.create();
    }
    QOpenGLContext context;
    QOffscreenSurface surface;
    TexelCounter counter;
    bool noFrameBuffer = false;
};

void Baker::countViews(ViewThread& view, ViewQueue& queue) const
{
    view.context.makeCurrent(&view.surface);
    QOpenGLFunctions_2_1* functions = glFunctions();
    {
        FrameBuffer frame(functions, frameSize, frameSize, GL_RGB16, true);
        view.noFrameBuffer = !frame.complete();
        setDrawingState(functions);
        functions->glEnable(GL_CULL_FACE);
        functions->glPixelStorei(GL_PACK_ALIGNMENT, 2);
        functions->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        constexpr size_t pixels = size_t(frameSize) * frameSize;
        std::vector<uint16_t> read(TexelCounter::channels * pixels);
        for (size_t k;
             !view.noFrameBuffer && !queue.halt && (k = queue.next++) < directions.size();) {
            functions->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            loadMatrices(functions, lightView(directions[k], scene, 1000.0f));
            drawScene(functions, true);
            functions->glReadPixels(0, 0, frameSize, frameSize, GL_RGBA, GL_UNSIGNED_SHORT,
                                    read.data());
            view.counter.count(read.data(), pixels, int(k));
            const std::lock_guard<std::mutex> lock(queue.mutex);
            ++queue.counted;
            queue.changed.notify_one();
        }
    }
    view.context.doneCurrent();
    view.context.moveToThread(QCoreApplication::instance()->thread());
    const std::lock_guard<std::mutex> lock(queue.mutex);
    ++queue.threadsDone;
    queue.changed.notify_one();
}

// The model drawn with its colour code, front faces only, from every direction, on threads with
// GL contexts of their own; a texel counts once per direction from which at least one pixel shows
// it. The progress is told on this thread, once per direction counted.
QImage Baker::onProcessor()
{
    std::vector<std::unique_ptr<ViewThread>> views;
    for (int t = 0; t < threads; ++t)
        views.push_back(std::make_unique<ViewThread>(width, height, context->format()));
    ViewQueue queue;
    std::vector<std::unique_ptr<QThread>> workers;
    for (const std::unique_ptr<ViewThread>& view : views) {
        ViewThread* v = view.get();
        workers.emplace_back(QThread::create([this, v, &queue] { countViews(*v, queue); }));
        v->context.moveToThread(workers.back().get());
        workers.back()->start();
    }
    for (size_t reported = 0;;) {
        std::unique_lock<std::mutex> lock(queue.mutex);
        queue.changed.wait(
            lock, [&] { return queue.counted > reported || queue.threadsDone == workers.size(); });
        const size_t counted = queue.counted;
        lock.unlock();
        if (counted == reported)
            break;
        for (; reported < counted && !queue.halt; ++reported)
            queue.halt = !report(percentAfter(reported + 1));
        reported = counted;
    }
    for (const std::unique_ptr<QThread>& worker : workers)
        worker->wait();
    if (stopped)
        return {};
    if (std::any_of(views.begin(), views.end(), [](const auto& v) { return v->noFrameBuffer; })) {
        qDebug() << "ambient occlusion: no frame buffer";
        return {};
    }
    // Row `row` holds v = row / height: the picture's row of that number (v = 0
    // at the top).
    const float scale = 255.0f / float(directions.size() / 2);
    return greyImage(width, height, [&](int texel) {
        int total = 0;
        for (const std::unique_ptr<ViewThread>& view : views)
            total += view->counter.total(size_t(texel));
        return static_cast<int>(std::min(scale * float(total), 255.0f));
    });
}

bool loadPrograms(Shader& occluder, Shader& map)
{
    occluder.loadFiles(dataFile(QStringLiteral("shaders/ambientoccluder")));
    map.loadFiles(dataFile(QStringLiteral("shaders/ambientocclusionmap")));
    // A missing file leaves its stage out, which GL may link without complaint.
    if (occluder.loaded && map.loaded && occluder.vertexShader && occluder.fragmentShader
        && map.vertexShader && map.fragmentShader)
        return true;
    qDebug() << "ambient occlusion: the programs in shaders/ did not build, "
                "counting on the "
                "processor instead";
    return false;
}

} // namespace

bool canBakeAmbientOcclusion(const Mesh& part)
{
    return !part.vertex.empty() && part.tcoord.size() == 2 * part.vertex.size();
}

BakeOutcome bakeAmbientOcclusion(Mesh& part, int width, int height, int precision,
                                 const BakeProgress& progress, BakePath path, int threads)
{
    if (!canBakeAmbientOcclusion(part))
        return {BakeStatus::NoTextureCoordinates, path};
    width = std::clamp(width, 1, frameSize);
    height = std::clamp(height, 1, frameSize);
    const std::vector<Vec3> directions = bakeDirections(precision);
    Scene scene;
    BakeOutcome outcome{BakeStatus::Failed, BakePath::Fallback};
    Gfx* gfx = Gfx::instance();
    gfx->makeContextCurrent();
    QOpenGLFunctions_2_1* gl = glFunctions();
    const bool inModel = gl && buildScene(scene, Mesh::instance(), part);
    // Without a whole triangle the part has no extent to frame: no view to draw.
    if (!inModel || scene.targetPosition.empty()) {
        if (progress)
            progress(100);
        if (inModel)
            outcome.status = BakeStatus::NoTriangles;
        return outcome;
    }
    QImage image;
    Baker baker(scene, directions, width, height,
                threads > 0 ? threads : QThread::idealThreadCount(), progress);
    {
        SavedGlState saved(gl, QOpenGLContext::currentContext()->functions());
        if (path == BakePath::Shader && !fallbackForced() && offersShaderPath()) {
            Shader occluder, map;
            if (loadPrograms(occluder, map)) {
                outcome.path = BakePath::Shader;
                image = baker.withShaders(occluder, map);
            }
            occluder.destroy();
            map.destroy();
        }
        if (image.isNull() && !baker.cancelled()) {
            outcome.path = BakePath::Fallback;
            image = baker.onProcessor();
        }
    }
    if (progress)
        progress(100);
    if (baker.cancelled())
        outcome.status = BakeStatus::Cancelled;
    else if (!image.isNull()) {
        textureOwner(part).tex.push_back(gfx->bindTexture(image));
        outcome.status = BakeStatus::Baked;
    }
    return outcome;
}
