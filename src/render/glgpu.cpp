/*
 * Carries out texture, buffer, shader and program work with OpenGL 2.1 calls. The work runs inside
 * a Scope, which stays in the current context when that is the viewport's or the offscreen one,
 * and otherwise switches to the offscreen one and back. When no context can be made current, the
 * scope's gl is null and the operation gives 0, false or an empty result, or does nothing.
 * Textures also get a stamp from a rising counter, which tells apart two textures that had the
 * same id in turn. Uniforms need useProgram() first, as they go to the program in use.
 */
#include "glgpu.h"

#include "glstate.h"

#include <QDebug>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLWidget>

#include <algorithm>
#include <iterator>

namespace {

// Info logs are read into a buffer of this size.
constexpr GLsizei logSize = 10000;

// Errors left by earlier work are not the next call's to report. A lost context repeats its
// error for ever, hence the bound.
void clearErrors(QOpenGLFunctions_2_1* gl)
{
    // Each glGetError call takes away one recorded error, so several calls may be needed before
    // none is left.
    for (int i = 0; i < 16; ++i)
        if (gl->glGetError() == GL_NO_ERROR)
            return;
}

} // namespace

// One call's GL work: in the viewport's or the offscreen context, then back to the context
// that was current before.
class GlGpu::Scope
{
public:
    explicit Scope(GlGpu& gpu)
    {
        QOpenGLContext* current = QOpenGLContext::currentContext();
        // In one of our own contexts nothing is switched, and previous stays null so that the
        // destructor switches nothing back. A program bound while the viewport paints therefore
        // stays bound for its drawing.
        if (!gpu.isOwn(current)) {
            // On failure both gl and previous stay null: callers must test gl before use, and the
            // destructor has nothing to restore.
            if (!gpu.context.isValid() || !gpu.context.makeCurrent(&gpu.surface))
                return;
            // With no context current before, previous is null and the offscreen context simply
            // stays current after the scope ends.
            previous = current;
            previousSurface = current ? current->surface() : nullptr;
        }
        gl = glFunctions();
    }
    ~Scope()
    {
        if (previous && previousSurface)
            previous->makeCurrent(previousSurface);
    }
    // A copy would switch the context back a second time, perhaps in the middle of later work.
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    QOpenGLFunctions_2_1* gl = nullptr;

private:
    QOpenGLContext* previous = nullptr;
    QSurface* previousSurface = nullptr;
};

// The viewport is only stored here, as Gfx passes itself while it is still being constructed. The
// share context and the format must be set before create(), which is when they take effect; the
// surface then takes the format the context really got, so that the two match.
GlGpu::GlGpu(const QOpenGLWidget* viewport_) : viewport(viewport_)
{
    context.setShareContext(QOpenGLContext::globalShareContext());
    context.setFormat(QSurfaceFormat::defaultFormat());
    context.create();
    surface.setFormat(context.format());
    surface.create();
}

bool GlGpu::isOwn(const QOpenGLContext* current) const
{
    // The null test comes first because the viewport has no context until it is set up: with none
    // current either, null would equal null and count as our own.
    return current && (current == &context || current == viewport->context());
}

// Unlike a Scope, this leaves the context current for the caller and does not bring back the
// earlier one.
QOpenGLFunctions_2_1* GlGpu::makeCurrent()
{
    if (!isOwn(QOpenGLContext::currentContext())
        && (!context.isValid() || !context.makeCurrent(&surface)))
        return nullptr;
    return glFunctions();
}

int GlGpu::maxTextureSize(QOpenGLFunctions_2_1* gl) const
{
    GLint size = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    // The set limit can only lower GL's: with 8192 from GL, a limit of 64 gives 64, and 0 or
    // 100000 gives 8192.
    return sizeLimit > 0 ? std::min<int>(size, sizeLimit) : size;
}

int GlGpu::maxTextureSize()
{
    Scope scope(*this);
    return scope.gl ? maxTextureSize(scope.gl) : 0;
}

void GlGpu::limitTextureSize(int size)
{
    sizeLimit = size;
}

uint32_t GlGpu::createTexture(const QImage& image)
{
    Scope scope(*this);
    QOpenGLFunctions_2_1* gl = scope.gl;
    if (!gl || image.isNull())
        return 0;
    // The picture's top row goes first, at t = 0: model files put v = 0 at the top of their
    // pictures (S3O as stored, OBJ and 3DS once their readers have turned v over). A 32-bit
    // ARGB picture (what our readers make) goes up as it is, its words read as BGRA bytes on
    // the little-endian machines we run on: no copy of it is made here.
    QImage rows = image.convertToFormat(QImage::Format_ARGB32);
    const int limit = maxTextureSize(gl);
    // Both sides are halved together to keep the shape: with a limit of 2048, 5000 x 300 becomes
    // 2500 x 150, then 1250 x 75. A side stops at 1, so a very thin picture never becomes empty. A
    // limit of 0 must skip the loop, which could not end otherwise.
    while (limit > 0 && (rows.width() > limit || rows.height() > limit))
        rows = rows.scaled(std::max(1, rows.width() / 2), std::max(1, rows.height() / 2),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (rows.size() != image.size())
        qDebug() << "texture of" << image.width() << "x" << image.height() << "scaled down to"
                 << rows.width() << "x" << rows.height() << "to fit the limit of" << limit;
    clearErrors(gl);
    GLuint id = 0;
    gl->glGenTextures(1, &id);
    gl->glBindTexture(GL_TEXTURE_2D, id);
    // Unpack settings are context state that other work may have changed. These match the
    // picture's rows, which have four bytes a pixel and no padding.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rows.width(), rows.height(), 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, rows.constBits());
    // The 2.1 function set lacks this call, hence the context's general functions. The minifying
    // filter below reads the smaller levels, and without them the texture would be incomplete and
    // not be sampled.
    QOpenGLContext::currentContext()->functions()->glGenerateMipmap(GL_TEXTURE_2D);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    if (const GLenum error = gl->glGetError(); error != GL_NO_ERROR) {
        // Out of memory, most likely: no texture rather than a blank one.
        qDebug() << "could not make a texture of" << rows.width() << "x" << rows.height()
                 << "GL error" << error;
        gl->glDeleteTextures(1, &id);
        return 0;
    }
    // GL may hand out a deleted texture's id again, but the counter never goes back: if id 5 had
    // stamp 3, its next texture has 4 or more. Counting from 1 keeps 0 free for "no texture".
    stamps[id] = ++lastStamp;
    return id;
}

void GlGpu::setFileTextureParameters(uint32_t id)
{
    Scope scope(*this);
    QOpenGLFunctions_2_1* gl = scope.gl;
    if (!gl || id == 0)
        return;
    gl->glBindTexture(GL_TEXTURE_2D, id);
    // The texture matrix belongs to the context, not to the texture. The mode goes back to
    // GL_MODELVIEW so that later matrix calls don't change the texture matrix.
    gl->glMatrixMode(GL_TEXTURE);
    gl->glLoadIdentity();
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}

uint32_t GlGpu::copyTexture(uint32_t id)
{
    // The pixels go through main memory into a new texture with its own id and stamp. An original
    // that cannot be read gives a null picture, and so 0.
    const uint32_t copy = createTexture(texturePicture(id));
    Scope scope(*this);
    QOpenGLFunctions_2_1* gl = scope.gl;
    if (!gl || copy == 0)
        return copy;
    // createTexture() sets its own filters and leaves the wrapping at GL's default, so these are
    // carried over from the original.
    const GLenum settings[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MAG_FILTER,
                               GL_TEXTURE_MIN_FILTER};
    GLint values[std::size(settings)];
    gl->glBindTexture(GL_TEXTURE_2D, id);
    for (size_t i = 0; i < std::size(settings); ++i)
        gl->glGetTexParameteriv(GL_TEXTURE_2D, settings[i], &values[i]);
    gl->glBindTexture(GL_TEXTURE_2D, copy);
    for (size_t i = 0; i < std::size(settings); ++i)
        gl->glTexParameteri(GL_TEXTURE_2D, settings[i], values[i]);
    return copy;
}

int GlGpu::textureLevel0(uint32_t id, unsigned parameter)
{
    Scope scope(*this);
    QOpenGLFunctions_2_1* gl = scope.gl;
    if (!gl)
        return 0;
    // A query that fails leaves the value alone, so it reads as 0, which texturePicture() takes as
    // nothing to read.
    GLint value = 0;
    gl->glBindTexture(GL_TEXTURE_2D, id);
    gl->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
    return value;
}

int GlGpu::textureWidth(uint32_t id)
{
    return textureLevel0(id, GL_TEXTURE_WIDTH);
}

int GlGpu::textureHeight(uint32_t id)
{
    return textureLevel0(id, GL_TEXTURE_HEIGHT);
}

QImage GlGpu::textureImage(uint32_t id)
{
    // Read back bottom row first, as the writers of model files and their pictures expect.
    return texturePicture(id).mirrored();
}

QImage GlGpu::texturePicture(uint32_t id)
{
    const int width = textureWidth(id), height = textureHeight(id);
    Scope scope(*this);
    QOpenGLFunctions_2_1* gl = scope.gl;
    if (!gl || width <= 0 || height <= 0)
        return {};
    // BGRA bytes are ARGB32 words on the little-endian machines we run on.
    QImage image(width, height, QImage::Format_ARGB32);
    gl->glBindTexture(GL_TEXTURE_2D, id);
    // GL must write rows exactly as the image holds them: 3 x 2 pixels take 12 bytes a row, 24 in
    // all. A row length left by other work could make it write past the image's end.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, image.bits());
    return image;
}

void GlGpu::destroyTexture(uint32_t& id)
{
    if (id == 0)
        return;
    // Called while the id, the GL texture and its stamp all still exist; they go only afterwards.
    textureDestroying(id);
    Scope scope(*this);
    if (QOpenGLFunctions_2_1* gl = scope.gl) {
        const GLuint name = id;
        gl->glDeleteTextures(1, &name);
    }
    stamps.erase(id);
    id = 0;
}

uint64_t GlGpu::textureStamp(uint32_t id) const
{
    const auto found = stamps.find(id);
    return found == stamps.end() ? 0 : found->second;
}

void GlGpu::fillBuffer(uint32_t& id, BufferKind kind, const void* data, size_t bytes)
{
    Scope scope(*this);
    QOpenGLFunctions_2_1* gl = scope.gl;
    if (!gl)
        return;
    // An id of 0 asks for a new buffer. Any other id keeps its buffer, whose contents are replaced
    // whole below, so the size may differ from one call to the next.
    if (id == 0) {
        GLuint name = 0;
        gl->glGenBuffers(1, &name);
        id = name;
        // Adds one only when GL really gave a name.
        liveBuffers += name != 0;
    }
    const GLenum target = kind == BufferKind::Indices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    gl->glBindBuffer(target, id);
    gl->glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    // Nothing else in the program reads its arrays through a bound buffer.
    gl->glBindBuffer(target, 0);
}

void GlGpu::destroyBuffer(uint32_t& id)
{
    if (id == 0)
        return;
    Scope scope(*this);
    if (QOpenGLFunctions_2_1* gl = scope.gl) {
        const GLuint name = id;
        gl->glDeleteBuffers(1, &name);
    }
    --liveBuffers;
    // With the id at 0, a second call does nothing and the buffer is not counted off twice.
    id = 0;
}

Gpu::CompiledShader GlGpu::compileShader(ShaderStage stage, const QByteArray& source)
{
    Scope scope(*this);
    QOpenGLFunctions_2_1* gl = scope.gl;
    if (!gl || source.isEmpty())
        return {};
    CompiledShader shader;
    shader.handle =
        gl->glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = source.constData();
    const GLint length = source.size();
    gl->glShaderSource(shader.handle, 1, &text, &length);
    gl->glCompileShader(shader.handle);
    GLint status = GL_FALSE;
    gl->glGetShaderiv(shader.handle, GL_COMPILE_STATUS, &status);
    // A shader that failed to compile is still returned with its handle and log, so the caller has
    // to delete it in either case.
    shader.compiled = status == GL_TRUE;
    // Kept on success too: it may hold warnings.
    QByteArray log(logSize, '\0');
    GLsizei written = 0;
    gl->glGetShaderInfoLog(shader.handle, logSize, &written, log.data());
    log.truncate(written);
    shader.log = log;
    return shader;
}

uint32_t GlGpu::createProgram()
{
    Scope scope(*this);
    QOpenGLFunctions_2_1* gl = scope.gl;
    return gl ? gl->glCreateProgram() : 0;
}

bool GlGpu::linkProgram(uint32_t program, uint32_t vertexShader, uint32_t fragmentShader,
                        QByteArray* log)
{
    Scope scope(*this);
    QOpenGLFunctions_2_1* gl = scope.gl;
    if (!gl || program == 0)
        return false;
    // Either shader may be 0, which leaves that stage to the fixed-function pipeline.
    if (vertexShader)
        gl->glAttachShader(program, vertexShader);
    if (fragmentShader)
        gl->glAttachShader(program, fragmentShader);
    gl->glLinkProgram(program);
    GLint status = GL_FALSE;
    gl->glGetProgramiv(program, GL_LINK_STATUS, &status);
    // The log is filled whether or not linking worked, then cut to the length GL wrote. It is left
    // as it was when there is no GL or no program.
    if (log) {
        log->resize(logSize);
        GLsizei written = 0;
        gl->glGetProgramInfoLog(program, logSize, &written, log->data());
        log->truncate(written);
    }
    return status == GL_TRUE;
}

void GlGpu::deleteProgram(uint32_t program, uint32_t vertexShader, uint32_t fragmentShader)
{
    Scope scope(*this);
    QOpenGLFunctions_2_1* gl = scope.gl;
    if (!gl)
        return;
    // Shaders are detached first because GL keeps a deleted shader alive while it is attached to a
    // program. With a program of 0, only the shaders are deleted, which suits ones that were never
    // linked.
    if (program) {
        for (uint32_t shader : {fragmentShader, vertexShader})
            if (shader)
                gl->glDetachShader(program, shader);
        gl->glDeleteProgram(program);
    }
    for (uint32_t shader : {fragmentShader, vertexShader})
        if (shader)
            gl->glDeleteShader(shader);
}

void GlGpu::useProgram(uint32_t program)
{
    Scope scope(*this);
    if (QOpenGLFunctions_2_1* gl = scope.gl)
        gl->glUseProgram(program);
}

// Uniforms go to the program in use, as GL sets them; a name the program lacks is ignored.
void GlGpu::setUniform1i(uint32_t program, const char* name, int value)
{
    Scope scope(*this);
    // The name is looked up in the given program but the value goes to the one in use, so the two
    // must be the same.
    if (QOpenGLFunctions_2_1* gl = scope.gl)
        gl->glUniform1i(gl->glGetUniformLocation(program, name), value);
}

void GlGpu::setUniform3f(uint32_t program, const char* name, float x, float y, float z)
{
    Scope scope(*this);
    if (QOpenGLFunctions_2_1* gl = scope.gl)
        gl->glUniform3f(gl->glGetUniformLocation(program, name), x, y, z);
}

void GlGpu::setUniformMatrix4fv(uint32_t program, const char* name, const float* matrix)
{
    Scope scope(*this);
    // GL_FALSE means no transposing: the 16 floats are taken in column-major order, as Gfx keeps
    // its scene matrix.
    if (QOpenGLFunctions_2_1* gl = scope.gl)
        gl->glUniformMatrix4fv(gl->glGetUniformLocation(program, name), 1, GL_FALSE, matrix);
}
