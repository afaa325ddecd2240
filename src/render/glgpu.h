#pragma once

#include "mesh/gpu.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <unordered_map>

class QOpenGLFunctions_2_1;
class QOpenGLWidget;

// The model's GPU interface over OpenGL. Every GL object lives in the program's one share
// group (Qt::AA_ShareOpenGLContexts, set by prepareOpenGL() before the application is made).
// While the viewport paints, the work goes into its context (programs bound for drawing);
// otherwise into an offscreen context of the group, made here, so textures and programs can
// be made before any viewport is shown. The context that was current before (another widget
// painting, Qt's own compositor) is made current again afterwards, its state untouched.
class GlGpu : public Gpu
{
public:
    explicit GlGpu(const QOpenGLWidget* viewport);

    // Makes the viewport's context (while it paints) or the offscreen one current, for GL work
    // of the caller's own. Null without GL.
    QOpenGLFunctions_2_1* makeCurrent();

    // An image larger than the GPU takes is halved (smoothly) until it fits, with a debug
    // line; a texture GL cannot make gives 0.
    uint32_t createTexture(const QImage& image) override;
    void setFileTextureParameters(uint32_t id) override;
    uint32_t copyTexture(uint32_t id) override;
    QImage textureImage(uint32_t id) override;
    QImage texturePicture(uint32_t id) override;
    int textureWidth(uint32_t id) override;
    int textureHeight(uint32_t id) override;
    int maxTextureSize() override;
    void destroyTexture(uint32_t& id) override;
    uint64_t textureStamp(uint32_t id) const override;

    // Takes `size` as the largest texture side when GL allows more (0: GL's own limit), so
    // that tests can reach the limit with small pictures.
    void limitTextureSize(int size);

    void fillBuffer(uint32_t& id, BufferKind kind, const void* data, size_t bytes) override;
    void destroyBuffer(uint32_t& id) override;
    // For tests: how many buffer objects are alive.
    int bufferCount() const { return liveBuffers; }

    CompiledShader compileShader(ShaderStage stage, const QByteArray& source) override;
    uint32_t createProgram() override;
    bool linkProgram(uint32_t program, uint32_t vertexShader, uint32_t fragmentShader,
                     QByteArray* log) override;
    void deleteProgram(uint32_t program, uint32_t vertexShader, uint32_t fragmentShader) override;
    void useProgram(uint32_t program) override;
    void setUniform1i(uint32_t program, const char* name, int value) override;
    void setUniformMatrix4fv(uint32_t program, const char* name, const float* matrix) override;
    void setUniform3f(uint32_t program, const char* name, float x, float y, float z) override;

private:
    class Scope;
    bool isOwn(const QOpenGLContext* current) const;
    int textureLevel0(uint32_t id, unsigned parameter);
    int maxTextureSize(QOpenGLFunctions_2_1* gl) const;

    const QOpenGLWidget* viewport;
    QOpenGLContext context;
    QOffscreenSurface surface;
    int liveBuffers = 0;
    int sizeLimit = 0;
    std::unordered_map<uint32_t, uint64_t> stamps;
    uint64_t lastStamp = 0;
};
