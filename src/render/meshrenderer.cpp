#include "meshrenderer.h"

#include "glstate.h"

#include "mesh/color.h"
#include "mesh/defaultanimation.h"
#include "mesh/gpu.h"
#include "mesh/mesh.h"

#include <QOpenGLFunctions_2_1>
#include <QString>

#include <algorithm>

struct MeshRenderer::Context
{
    QOpenGLFunctions_2_1* gl;
    Mesh* root;
    int units;             // fixed-function texture units, at most 8
    bool defaultAnimation; // animating with the default animation (else the script's)
    bool posed;            // the script state places the parts and hides some
    Vec3 teamColour;
};

namespace {

void selectUnit(QOpenGLFunctions_2_1* gl, int unit)
{
    gl->glActiveTexture(GL_TEXTURE0 + unit);
    gl->glClientActiveTexture(GL_TEXTURE0 + unit);
}

void switchOffUnit(QOpenGLFunctions_2_1* gl, int unit)
{
    selectUnit(gl, unit);
    gl->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl->glDisable(GL_TEXTURE_2D);
    resetTextureState(gl, true);
}

// The last unit of a reflective part mixes a sphere-mapped texture over what the units below
// made: texture x rColor + previous x (1 - rColor), channel by channel. Sphere mapping puts
// what is reflected from above at t > 0.5, and the top of a picture is at t = 0: the texture
// matrix turns t over, so a mirror facing the eye shows the top of the picture in its upper
// half.
void setReflection(QOpenGLFunctions_2_1* gl, uint32_t rColor)
{
    static const float turnOver[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
    gl->glMatrixMode(GL_TEXTURE);
    gl->glLoadMatrixf(turnOver);
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    gl->glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    gl->glEnable(GL_TEXTURE_GEN_S);
    gl->glEnable(GL_TEXTURE_GEN_T);
    gl->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    gl->glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    gl->glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    gl->glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
    gl->glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_CONSTANT);
    for (GLenum operand : {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB})
        gl->glTexEnvi(GL_TEXTURE_ENV, operand, GL_SRC_COLOR);
    float rgba[4];
    unpackColor(rColor, rgba);
    gl->glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, rgba);
}

const std::vector<uint32_t>& textureList(const Mesh& part, const Mesh& root)
{
    return sharesTextures(part) ? root.tex : part.tex;
}

// The textures of the part's units, as many as there are units.
int textureCount(const Mesh& part, const Mesh& root, int units)
{
    if (!(part.flag & SURFACE_TEXTURED))
        return 0;
    return std::min<int>(textureList(part, root).size(), units);
}

// A texture is applied with one (u, v) pair per vertex; the reflection, the last unit of a
// reflective part, makes its own.
bool isReflection(const Mesh& part, int unit, int count)
{
    return (part.flag & SURFACE_REFLECTIVE) && unit == count - 1;
}

bool hasCoordinates(const Mesh& part)
{
    return part.tcoord.size() == 2 * part.vertex.size();
}

void setUpTextures(QOpenGLFunctions_2_1* gl, Mesh& part, const Mesh& root, int units, bool buffered)
{
    const int n = textureCount(part, root, units);
    const std::vector<uint32_t>& list = textureList(part, root);
    for (int i = units - 1; i >= 0; --i) {
        const bool reflection = isReflection(part, i, n);
        if (i >= n || !(reflection || hasCoordinates(part))) {
            switchOffUnit(gl, i);
            continue;
        }
        selectUnit(gl, i);
        gl->glEnable(GL_TEXTURE_2D);
        gl->glBindTexture(GL_TEXTURE_2D, list[i]);
        if (reflection) {
            gl->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            setReflection(gl, part.rColor);
        } else {
            gl->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            gl->glBindBuffer(GL_ARRAY_BUFFER, buffered ? part.buffers.tcoords : 0);
            gl->glTexCoordPointer(2, GL_FLOAT, 0, buffered ? nullptr : part.tcoord.data());
            gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
            gl->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            gl->glDisable(GL_TEXTURE_GEN_S);
            gl->glDisable(GL_TEXTURE_GEN_T);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        if (part.shader.isActive())
            part.shader.setUniform1i(QStringLiteral("tex%1").arg(i).toLatin1().constData(), i);
    }
}

void setUpSurface(QOpenGLFunctions_2_1* gl, Mesh& part, const Mesh& root, int units, bool buffered,
                  const Vec3& teamColour)
{
    float rgba[4];
    unpackColor(part.color, rgba);
    gl->glColor4fv(rgba);
    if (part.flag & SURFACE_GLSL) {
        part.shader.bind();
        if (part.shader.isActive())
            part.shader.setUniform3f("teamColour", teamColour.x, teamColour.y, teamColour.z);
    }
    gl->glShadeModel((part.flag & SURFACE_GOURAUD) ? GL_SMOOTH : GL_FLAT);
    if (part.flag & SURFACE_LIGHTED)
        gl->glEnable(GL_LIGHTING);
    else
        gl->glDisable(GL_LIGHTING);
    setUpTextures(gl, part, root, units, buffered);
    if (part.flag & SURFACE_BLENDED) {
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->glEnable(GL_ALPHA_TEST);
        gl->glAlphaFunc(GL_GREATER, 0.1f);
    } else {
        gl->glDisable(GL_BLEND);
        gl->glDisable(GL_ALPHA_TEST);
    }
}

void tearDownSurface(QOpenGLFunctions_2_1* gl, Mesh& part, const Mesh& root, int units)
{
    if (part.flag & SURFACE_GLSL)
        part.shader.unbind();
    if (part.flag & SURFACE_BLENDED) {
        gl->glDisable(GL_BLEND);
        gl->glDisable(GL_ALPHA_TEST);
    }
    for (int i = textureCount(part, root, units) - 1; i >= 0; --i)
        switchOffUnit(gl, i);
}

template <class T>
size_t bytes(const std::vector<T>& array)
{
    return array.size() * sizeof(T);
}

// Whether the part's buffers hold its arrays as they are now; refilled first when its geometry
// has moved on (or, as a safeguard, when an array's size no longer matches).
bool prepareBuffers(Mesh& part)
{
    PartBuffers& b = part.buffers;
    const size_t sizes[4] = {part.vertex.size(), part.normal.size(), part.tcoord.size(),
                             part.index.size()};
    if (b.vertices && b.indices && b.revision == part.geometryRevision
        && std::equal(sizes, sizes + 4, b.sizes))
        return true;
    Gpu* gpu = Gpu::current();
    gpu->fillBuffer(b.vertices, Gpu::BufferKind::Vertices, part.vertex.data(), bytes(part.vertex));
    if (!b.vertices)
        return false;
    if (part.normal.size() == part.vertex.size())
        gpu->fillBuffer(b.normals, Gpu::BufferKind::Vertices, part.normal.data(),
                        bytes(part.normal));
    else
        gpu->destroyBuffer(b.normals);
    if (hasCoordinates(part))
        gpu->fillBuffer(b.tcoords, Gpu::BufferKind::Vertices, part.tcoord.data(),
                        bytes(part.tcoord));
    else
        gpu->destroyBuffer(b.tcoords);
    TriangleDrawer::fillIndexBuffer(part);
    b.revision = part.geometryRevision;
    std::copy(sizes, sizes + 4, b.sizes);
    return b.indices != 0;
}

} // namespace

MeshRenderer::MeshRenderer()
{
    animationClock.start();
}

Matrix4 MeshRenderer::localMatrix(const Context& context, const Mesh& part) const
{
    Matrix4 local = Matrix4::translation(part.pos);
    if (!context.posed && !context.defaultAnimation)
        return local;
    if (context.defaultAnimation) {
        // Read afresh for every part, as the clock runs on while the tree is drawn.
        const double seconds = animationTime
            ? animationTime()
            : static_cast<double>(animationClock.nsecsElapsed()) * 1e-9;
        return local * Matrix4::translation(defaultTranslation(part, seconds))
            * Matrix4::rotationXYZ(defaultRotation(part, seconds));
    }
    const AxisAnimation* a = part.axis;
    const Vec3 angles{a[0].angle, a[1].angle, a[2].angle};
    return local * Matrix4::translation({a[0].pos, a[1].pos, a[2].pos})
        * (part.scriptFlags & PIECE_GAME_POSE ? Matrix4::rotationYXZ(angles)
                                              : Matrix4::rotationXYZ(angles));
}

void MeshRenderer::draw(Mesh* first, int id, Mesh* root, const Matrix4& scene)
{
    QOpenGLFunctions_2_1* gl = glFunctions();
    if (!gl || !first)
        return;
    GLint units = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    const bool defaultAnimation = animating && !scriptAnimation && !gamePose;
    const Context context{gl,
                          root ? root : first,
                          std::clamp<int>(units, 1, 8),
                          defaultAnimation,
                          gamePose || (animating && scriptAnimation),
                          teamColour};
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glPushMatrix();
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    gl->glEnableClientState(GL_NORMAL_ARRAY);

    if (id < 0) {
        // Pre-order: a part, its children's subtrees in its frame, then its next siblings in
        // its parent's frame.
        struct Pending
        {
            Mesh* part;
            Matrix4 parentFrame;
        };
        std::vector<Pending> pending{{first, scene}};
        while (!pending.empty()) {
            const Pending p = pending.back();
            pending.pop_back();
            const Matrix4 frame = p.parentFrame * localMatrix(context, *p.part);
            drawPart(context, *p.part, frame);
            if (p.part->next)
                pending.push_back({p.part->next, p.parentFrame});
            if (p.part->child)
                pending.push_back({p.part->child, frame});
        }
    } else {
        // Down the path to the part: siblings while the next one's ID is not past it, else
        // into the children.
        Matrix4 parentFrame = scene;
        for (Mesh* part = first; part;) {
            const Matrix4 frame = parentFrame * localMatrix(context, *part);
            if (part->ID == id) {
                drawPart(context, *part, frame);
                break;
            }
            if (part->next && part->next->ID <= id) {
                part = part->next;
            } else if (part->child) {
                parentFrame = frame;
                part = part->child;
            } else {
                part = part->next;
            }
        }
    }

    if (id < 0 && !copies.empty()) {
        const QList<Mesh*> tree = first->getTree();
        const Context copy{gl, context.root, context.units, false, false, teamColour};
        for (const PlacedPart& placed : copies)
            if (placed.index >= 0 && placed.index < tree.size())
                drawPart(copy, *tree[placed.index], scene * placed.frame);
    }

    // Client arrays are switched off again: the node arrays they point at may go away before
    // the next frame.
    gl->glDisableClientState(GL_VERTEX_ARRAY);
    gl->glDisableClientState(GL_NORMAL_ARRAY);
    gl->glPopMatrix();
}

void MeshRenderer::drawPart(const Context& context, Mesh& part, const Matrix4& frame)
{
    const bool hidden = context.posed && (part.scriptFlags & PIECE_HIDDEN);
    if (part.vertex.empty() || part.normal.empty() || hidden || part.hiddenInView)
        return;
    QOpenGLFunctions_2_1* gl = context.gl;
    gl->glLoadMatrixf(frame.m);
    const bool buffered = useBuffers && prepareBuffers(part);
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffered ? part.buffers.vertices : 0);
    gl->glVertexPointer(3, GL_FLOAT, 0, buffered ? nullptr : part.vertex.data());
    // Normals are used only with one per vertex.
    if (part.normal.size() == part.vertex.size()) {
        gl->glEnableClientState(GL_NORMAL_ARRAY);
        gl->glBindBuffer(GL_ARRAY_BUFFER, buffered ? part.buffers.normals : 0);
        gl->glNormalPointer(GL_FLOAT, 0, buffered ? nullptr : part.normal.data());
    } else {
        gl->glDisableClientState(GL_NORMAL_ARRAY);
        gl->glNormal3f(0.0f, 0.0f, 1.0f);
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (!highlightPass)
        setUpSurface(gl, part, *context.root, context.units, buffered, context.teamColour);
    if (buffered)
        TriangleDrawer::drawBuffered(gl, part);
    else
        triangles.draw(gl, part);
    if (!highlightPass)
        tearDownSurface(gl, part, *context.root, context.units);
}
