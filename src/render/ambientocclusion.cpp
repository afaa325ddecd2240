#include "ambientocclusion.h"

#include "gfx.h"
#include "glstate.h"

#include "formats/datafolder.h"
#include "mesh/matrix4.h"
#include "mesh/mesh.h"
#include "mesh/random.h"
#include "mesh/triangles.h"

#include <QByteArray>
#include <QDebug>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Every view of the model is rendered at this size, whatever the texture's
// size.
constexpr int frameSize = 1024;
// Shadow maps compared in one pass of the map program.
constexpr int batchSize = 8;

// The model at rest in model space, every part moved by the positions of its
// chain, as one triangle list.
struct Scene
{
    std::vector<Vec3> position;
    // Per vertex (u, v, 1) on the target part, (0, 0, 0) elsewhere: what the
    // fallback reads back to know which texel a pixel shows.
    std::vector<float> code;
    std::vector<uint32_t> index;
    // The target part alone, one entry per triangle corner: model-space
    // positions, texture coordinates and the triangle's own normal (the side its
    // winding makes the front).
    std::vector<Vec3> targetPosition;
    std::vector<Vec3> targetNormal;
    std::vector<float> targetUV;
    float radius = 0.0f; // of the sphere about the origin holding the whole model
};

void addPart(Scene& scene, const Mesh& part, const Vec3& offset, bool isTarget)
{
    const auto first = static_cast<uint32_t>(scene.position.size());
    const auto count = static_cast<uint32_t>(part.vertex.size());
    for (uint32_t i = 0; i < count; ++i) {
        const Vec3 p = part.vertex[i] + offset;
        scene.position.push_back(p);
        scene.radius = std::max(scene.radius, p.norm());
        if (isTarget)
            scene.code.insert(scene.code.end(), {part.tcoord[2 * i], part.tcoord[2 * i + 1], 1});
        else
            scene.code.insert(scene.code.end(), {0, 0, 0});
    }
    forEachTriangle(part.type, part.index, Winding::Drawn, [&](uint32_t a, uint32_t b, uint32_t c) {
        if (a >= count || b >= count || c >= count)
            return;
        scene.index.insert(scene.index.end(), {first + a, first + b, first + c});
        if (!isTarget)
            return;
        const Vec3 normal =
            (part.vertex[b] - part.vertex[a]).cross(part.vertex[c] - part.vertex[a]);
        for (uint32_t corner : {a, b, c}) {
            scene.targetPosition.push_back(part.vertex[corner] + offset);
            scene.targetNormal.push_back(normal);
            scene.targetUV.insert(scene.targetUV.end(),
                                  {part.tcoord[2 * corner], part.tcoord[2 * corner + 1]});
        }
    });
}

// False when the target is not a part of the model.
bool buildScene(Scene& scene, Mesh* root, const Mesh& target)
{
    struct Pending
    {
        const Mesh* part;
        Vec3 parentOffset;
    };
    bool found = false;
    std::vector<Pending> pending{{root, {}}};
    while (!pending.empty()) {
        const Pending p = pending.back();
        pending.pop_back();
        const Vec3 offset = p.parentOffset + p.part->pos;
        const bool isTarget = p.part == &target;
        found = found || isTarget;
        addPart(scene, *p.part, offset, isTarget);
        if (p.part->next)
            pending.push_back({p.part->next, p.parentOffset});
        if (p.part->child)
            pending.push_back({p.part->child, offset});
    }
    return found;
}

// Pairs of opposite directions, uniform over the sphere.
std::vector<Vec3> bakeDirections(int precision)
{
    std::vector<Vec3> directions;
    for (int i = 0; i < std::max(precision, 1); ++i) {
        const int r1 = nextRandom();
        const int r2 = nextRandom();
        const float theta = (3.14159265f * static_cast<float>(r1 % 10000)) * 0.0002f;
        const float phi = std::asin(0.0001f * static_cast<float>(r2 % 20000) - 1.0f);
        const Vec3 d(std::cos(theta) * std::cos(phi), std::sin(theta) * std::cos(phi),
                     std::sin(phi));
        directions.push_back(d);
        directions.push_back(-d);
    }
    return directions;
}

// The model seen from far away along `direction`, framing the target exactly,
// both screen axes mirrored. `depthMargin` widens the depth range beyond the
// model's sphere on both sides.
Matrix4 lightView(const Vec3& direction, const Scene& scene, float depthMargin)
{
    const float diameter = 2.0f * scene.radius;
    const Vec3 side = direction.cross({0, 1, 0}).normalized();
    const Vec3 up = direction.cross(side).normalized();
    float sMin = INFINITY, sMax = -INFINITY, uMin = INFINITY, uMax = -INFINITY;
    for (const Vec3& p : scene.targetPosition) {
        sMin = std::min(sMin, p.dot(side));
        sMax = std::max(sMax, p.dot(side));
        uMin = std::min(uMin, p.dot(up));
        uMax = std::max(uMax, p.dot(up));
    }
    // A part seen edge-on has no width: keep the projection finite.
    constexpr float least = 1e-6f;
    sMax = std::max(sMax, sMin + least);
    uMax = std::max(uMax, uMin + least);
    // The eye stands diameter + 10 from the origin: the model lies 10 ... 2 x
    // diameter + 10 before it.
    return Matrix4::ortho(sMax, sMin, uMax, uMin, -depthMargin, 2.0f * diameter + depthMargin)
        * Matrix4::lookAt(direction * (diameter + 10.0f), {}, up);
}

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

// Everything the bake changes in the context it runs in, given back at the end:
// enables, viewport, colour mask, blending, clear colour, depth and polygon
// offset, the texture units with their bindings (the attribute stacks), the
// client arrays, both matrices, the frame buffer and the program.
class SavedGlState
{
public:
    SavedGlState(QOpenGLFunctions_2_1* gl_, QOpenGLFunctions* f_) : gl(gl_), f(f_)
    {
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
        gl->glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        gl->glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        gl->glPushAttrib(GL_ALL_ATTRIB_BITS);
        gl->glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
            gl->glMatrixMode(mode);
            gl->glPushMatrix();
        }
    }
    ~SavedGlState()
    {
        for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
            gl->glMatrixMode(mode);
            gl->glPopMatrix();
        }
        gl->glMatrixMode(matrixMode);
        // The frame buffer first: the draw and read buffers given back belong to
        // it.
        f->glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        gl->glUseProgram(program);
        gl->glPopClientAttrib();
        gl->glPopAttrib();
    }
    SavedGlState(const SavedGlState&) = delete;
    SavedGlState& operator=(const SavedGlState&) = delete;

private:
    QOpenGLFunctions_2_1* gl;
    QOpenGLFunctions* f;
    GLint frameBuffer = 0;
    GLint program = 0;
    GLint matrixMode = GL_MODELVIEW;
};

// A frame buffer of the given size with a colour texture of `colourFormat` (0:
// none, drawing depth alone) and, when asked, a depth buffer; bound while it
// lives, until another one is.
class FrameBuffer
{
public:
    FrameBuffer(QOpenGLFunctions_2_1* gl_, int width, int height, GLenum colourFormat,
                bool withDepth)
        : gl(gl_), f(QOpenGLContext::currentContext()->functions())
    {
        f->glGenFramebuffers(1, &frame);
        bind();
        if (colourFormat) {
            gl->glGenTextures(1, &colour);
            gl->glBindTexture(GL_TEXTURE_2D, colour);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gl->glTexImage2D(GL_TEXTURE_2D, 0, colourFormat, width, height, 0, GL_RGBA, GL_FLOAT,
                             nullptr);
            gl->glBindTexture(GL_TEXTURE_2D, 0);
            f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour,
                                      0);
        }
        if (withDepth) {
            f->glGenRenderbuffers(1, &depth);
            f->glBindRenderbuffer(GL_RENDERBUFFER, depth);
            f->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                         depth);
        }
        const GLenum buffer = colourFormat ? GL_COLOR_ATTACHMENT0 : GL_NONE;
        gl->glReadBuffer(buffer);
        gl->glDrawBuffer(buffer);
    }
    ~FrameBuffer()
    {
        f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        f->glDeleteFramebuffers(1, &frame);
        f->glDeleteRenderbuffers(1, &depth);
        gl->glDeleteTextures(1, &colour);
    }
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    void bind() { f->glBindFramebuffer(GL_FRAMEBUFFER, frame); }

    // Of the bound frame buffer.
    bool complete() const
    {
        return f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Attaches a depth texture to the bound frame buffer.
    void attachDepth(GLuint texture)
    {
        f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    }

private:
    QOpenGLFunctions_2_1* gl;
    QOpenGLFunctions* f;
    GLuint frame = 0;
    GLuint colour = 0;
    GLuint depth = 0;
};

// Depth textures that compare a reference depth with what they hold (1 where
// the reference is not behind it), filtered between neighbours.
std::vector<GLuint> createShadowMaps(QOpenGLFunctions_2_1* gl)
{
    std::vector<GLuint> maps(batchSize);
    gl->glGenTextures(batchSize, maps.data());
    for (GLuint map : maps) {
        gl->glBindTexture(GL_TEXTURE_2D, map);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, frameSize, frameSize, 0,
                         GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, nullptr);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
    }
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return maps;
}

void loadMatrices(QOpenGLFunctions_2_1* gl, const Matrix4& projection)
{
    gl->glMatrixMode(GL_PROJECTION);
    gl->glLoadMatrixf(projection.m);
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();
}

// The state both paths draw in: plain untextured, unlit triangles with the
// depth test, no blending, into the whole frame.
void setDrawingState(QOpenGLFunctions_2_1* gl)
{
    for (int unit = batchSize - 1; unit >= 0; --unit) {
        gl->glActiveTexture(GL_TEXTURE0 + unit);
        gl->glDisable(GL_TEXTURE_2D);
        gl->glDisable(GL_TEXTURE_GEN_S);
        gl->glDisable(GL_TEXTURE_GEN_T);
    }
    gl->glDisable(GL_LIGHTING);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_ALPHA_TEST);
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glDisable(GL_STENCIL_TEST);
    gl->glDisable(GL_DITHER);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LESS);
    gl->glDepthMask(GL_TRUE);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glShadeModel(GL_SMOOTH);
    gl->glFrontFace(GL_CCW);
    gl->glCullFace(GL_BACK);
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClearDepth(1.0);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glViewport(0, 0, frameSize, frameSize);
}

// One bake's GL work, in the context current when it was made: the progress
// callback may paint other windows, which makes their contexts current, so each
// report comes back to it.
class Baker
{
public:
    Baker(const Scene& scene_, const std::vector<Vec3>& directions_, int width_, int height_,
          const BakeProgress& progress_)
        : scene(scene_), directions(directions_), width(width_), height(height_),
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
    void drawScene(bool withCode);
    void drawTarget();
    void accumulate(Shader& map, const std::vector<GLuint>& maps, const Matrix4* lookups,
                    int count);

    const Scene& scene;
    const std::vector<Vec3>& directions;
    const int width;
    const int height;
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

void Baker::drawScene(bool withCode)
{
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    gl->glVertexPointer(3, GL_FLOAT, 0, scene.position.data());
    if (withCode) {
        gl->glEnableClientState(GL_COLOR_ARRAY);
        gl->glColorPointer(3, GL_FLOAT, 0, scene.code.data());
    }
    gl->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scene.index.size()), GL_UNSIGNED_INT,
                       scene.index.data());
    gl->glDisableClientState(GL_COLOR_ARRAY);
    gl->glDisableClientState(GL_VERTEX_ARRAY);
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
        drawScene(false);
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
QImage Baker::onProcessor()
{
    FrameBuffer frame(gl, frameSize, frameSize, GL_RGB16, true);
    if (!frame.complete()) {
        qDebug() << "ambient occlusion: no frame buffer";
        return {};
    }
    setDrawingState(gl);
    gl->glEnable(GL_CULL_FACE);
    const size_t texels = size_t(width) * size_t(height);
    std::vector<uint16_t> pixels(3 * size_t(frameSize) * frameSize);
    std::vector<int> total(texels, 0), lastSeenFrom(texels, -1);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 2);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    for (size_t k = 0; k < directions.size(); ++k) {
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        loadMatrices(gl, lightView(directions[k], scene, 1000.0f));
        drawScene(true);
        gl->glReadPixels(0, 0, frameSize, frameSize, GL_RGB, GL_UNSIGNED_SHORT, pixels.data());
        constexpr float unit = 1.0f / 65535.0f;
        for (size_t p = 0; p < pixels.size(); p += 3) {
            if (pixels[p + 2] == 0)
                continue;
            const int column = static_cast<int>(float(width) * (float(pixels[p]) * unit));
            const int row = static_cast<int>(float(height) * (float(pixels[p + 1]) * unit));
            if (column < 0 || column >= width || row < 0 || row >= height)
                continue;
            const size_t texel = size_t(row) * width + column;
            if (lastSeenFrom[texel] != int(k)) {
                lastSeenFrom[texel] = int(k);
                ++total[texel];
            }
        }
        if (!report(percentAfter(k + 1)))
            return {};
    }
    // Row `row` holds v = row / height: the picture's row of that number (v = 0
    // at the top).
    const float scale = 255.0f / float(directions.size() / 2);
    return greyImage(width, height, [&](int texel) {
        return static_cast<int>(std::min(scale * float(total[texel]), 255.0f));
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
                                 const BakeProgress& progress, BakePath path)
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
    if (!gl || !buildScene(scene, Mesh::instance(), part)) {
        if (progress)
            progress(100);
        return outcome;
    }
    QImage image;
    Baker baker(scene, directions, width, height, progress);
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
