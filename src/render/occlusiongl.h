#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>

#include <vector>

struct Matrix4;

// The GL pieces of an ambient-occlusion bake.
namespace Occlusion {

// Every view of the model is rendered at this size, whatever the texture's size.
constexpr int frameSize = 1024;
// Shadow maps compared in one pass of the map program.
constexpr int batchSize = 8;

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

// Depth textures that compare a reference depth with what they hold (1 where the reference is
// not behind it), filtered between neighbours: `batchSize` of them, `frameSize` square.
std::vector<GLuint> createShadowMaps(QOpenGLFunctions_2_1* gl);

// Loads `projection` and an identity model view.
void loadMatrices(QOpenGLFunctions_2_1* gl, const Matrix4& projection);

// The state both paths draw in: plain untextured, unlit triangles with the depth test, no
// blending, into the whole frame.
void setDrawingState(QOpenGLFunctions_2_1* gl);

} // namespace Occlusion
