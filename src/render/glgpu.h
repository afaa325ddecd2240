#pragma once

#include "mesh/gpu.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

class QOpenGLFunctions_2_1;

// The model's GPU interface over OpenGL. Every GL object lives in the program's one share
// group (Qt::AA_ShareOpenGLContexts, set by prepareOpenGL() before the application is made).
// Work outside painting runs in an offscreen context of that group, made here, so textures
// and programs can be made before any viewport is shown.
class GlGpu : public Gpu
{
public:
    GlGpu();

    // Makes a context of the share group current: the one already current if it belongs to
    // the group (the viewport while it paints), else the offscreen one. Null without GL.
    QOpenGLFunctions_2_1* makeCurrent();

    uint32_t createTexture(const QImage& image) override;
    void setFileTextureParameters(uint32_t id) override;
    QImage textureImage(uint32_t id) override;
    int textureWidth(uint32_t id) override;
    int textureHeight(uint32_t id) override;
    void destroyTexture(uint32_t& id) override;

    CompiledShader compileShader(ShaderStage stage, const QByteArray& source) override;
    uint32_t createProgram() override;
    bool linkProgram(uint32_t program, uint32_t vertexShader, uint32_t fragmentShader,
                     QByteArray* log) override;
    void deleteProgram(uint32_t program, uint32_t vertexShader,
                       uint32_t fragmentShader) override;
    void useProgram(uint32_t program) override;
    void setUniform1i(uint32_t program, const char* name, int value) override;
    void setUniformMatrix4fv(uint32_t program, const char* name, const float* matrix) override;

private:
    int textureLevel0(uint32_t id, unsigned parameter);

    QOpenGLContext context;
    QOffscreenSurface surface;
};
