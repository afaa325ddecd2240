#pragma once

#include "gpu.h"

#include <QHash>
#include <QSet>

// Keeps textures as the images they were made of and "links" a program when both of its sources are
// non-empty. Used by the readers' tests, the fuzz targets and the command-line converter.
class MemoryGpu : public Gpu
{
public:
    uint32_t createTexture(const QImage& image) override;
    void setFileTextureParameters(uint32_t id) override;
    uint32_t copyTexture(uint32_t id) override;
    QImage textureImage(uint32_t id) override;
    QImage texturePicture(uint32_t id) override;
    int textureWidth(uint32_t id) override;
    int textureHeight(uint32_t id) override;
    // 8192 unless a test sets another: the size every GL of the last fifteen years takes.
    int maxTextureSize() override { return sizeLimit; }
    void limitTextureSize(int size) { sizeLimit = size; }
    void destroyTexture(uint32_t& id) override;
    // Ids are never handed out twice: a live texture's id is its stamp.
    uint64_t textureStamp(uint32_t id) const override;

    void fillBuffer(uint32_t& id, BufferKind kind, const void* data, size_t bytes) override;
    void destroyBuffer(uint32_t& id) override;

    CompiledShader compileShader(ShaderStage stage, const QByteArray& source) override;
    uint32_t createProgram() override;
    bool linkProgram(uint32_t program, uint32_t vertexShader, uint32_t fragmentShader,
                     QByteArray* log) override;
    void deleteProgram(uint32_t program, uint32_t vertexShader, uint32_t fragmentShader) override;
    void useProgram(uint32_t program) override;
    void setUniform1i(uint32_t program, const char* name, int value) override;
    void setUniformMatrix4fv(uint32_t program, const char* name, const float* matrix) override;
    void setUniform3f(uint32_t program, const char* name, float x, float y, float z) override;

    // For tests: how many textures and programs are alive, and the program in use.
    int textureCount() const { return textures.size(); }
    int programCount() const { return programs.size(); }
    int bufferCount() const { return buffers.size(); }
    uint32_t programInUse() const { return usedProgram; }
    bool hasFileTextureParameters(uint32_t id) const { return fileTextures.contains(id); }
    // Whether two textures hold one picture in memory.
    bool sharesPicture(uint32_t a, uint32_t b) const
    {
        return textures.contains(a) && textures.contains(b)
            && textures.value(a).constBits() == textures.value(b).constBits();
    }

private:
    uint32_t nextId = 1;
    uint32_t usedProgram = 0;
    int sizeLimit = 8192;
    QHash<uint32_t, QImage> textures;
    QSet<uint32_t> fileTextures;   // textures with the settings of one loaded from a file
    QHash<uint32_t, bool> shaders; // handle -> has source
    QHash<uint32_t, bool> programs;
    QHash<uint32_t, size_t> buffers; // id -> bytes
};
