#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

// What the model needs from the GPU, and nothing more. The model library ships an in-memory
// implementation (MemoryGpu) that is installed until the viewport installs the OpenGL one, so
// readers, writers and the command-line converter work without a display.
//
// Texture and program ids are GL names: 0 means none.
class Gpu
{
public:
    enum class ShaderStage
    {
        Vertex,
        Fragment
    };

    struct CompiledShader
    {
        uint32_t handle = 0;
        bool compiled = false;
        QByteArray log; // the compiler's info log (at most 10000 characters)
    };

    virtual ~Gpu();

    // The one image -> texture rule: the image's top row at t = 0 (where model files put v = 0),
    // RGBA, mipmaps generated, linear / linear-mipmap-linear filtering. Returns the new id.
    virtual uint32_t createTexture(const QImage& image) = 0;
    // The settings of a texture loaded from a file: clamped to the edge, linear filtering,
    // identity texture matrix.
    virtual void setFileTextureParameters(uint32_t id) = 0;
    // A new texture with the picture and the settings (wrap mode, filtering) of `id`.
    virtual uint32_t copyTexture(uint32_t id) = 0;
    // Level 0 as a 32-bit ARGB image, bottom row first: bind + read back mirrors.
    virtual QImage textureImage(uint32_t id) = 0;
    // Level 0 as the picture it was made of looks: 32-bit ARGB, top row first (what the
    // writers of picture files want, without turning a read-back over).
    virtual QImage texturePicture(uint32_t id) = 0;
    virtual int textureWidth(uint32_t id) = 0;
    virtual int textureHeight(uint32_t id) = 0;
    // The largest width and height a texture may have.
    virtual int maxTextureSize() = 0;
    // Deletes the texture (when id is not 0) and sets id to 0, after telling the listeners.
    virtual void destroyTexture(uint32_t& id) = 0;
    // A number that tells this texture from every other made in the process, also from an
    // earlier one with the same id (GL hands deleted ids out again); 0 for an id not in use.
    // Lets whoever keeps something derived from a texture (thumbnails, the undo history) know
    // when it is stale.
    virtual uint64_t textureStamp(uint32_t id) const = 0;

    // Whoever keeps something derived from textures (the undo history keeps the pictures of
    // textures it may have to make again) is told the id of every texture about to be deleted,
    // while its pixels can still be read back. `owner` names the listener for its removal.
    using TextureListener = std::function<void(uint32_t id)>;
    void addTextureListener(const void* owner, TextureListener listener);
    void removeTextureListener(const void* owner);

    // Buffer objects: the GPU's copies of a part's arrays, so a frame need not send them again.
    enum class BufferKind
    {
        Vertices, // vertex attributes: positions, normals, texture coordinates
        Indices
    };
    // Fills buffer `id` with `bytes` of `data`, creating it first when `id` is 0. Leaves `id` 0
    // when the GPU keeps no buffers (the caller then draws from its own arrays).
    virtual void fillBuffer(uint32_t& id, BufferKind kind, const void* data, size_t bytes) = 0;
    // Deletes the buffer (when id is not 0) and sets id to 0.
    virtual void destroyBuffer(uint32_t& id) = 0;

    // Creates a shader object from the source and compiles it; an empty source gives handle 0.
    virtual CompiledShader compileShader(ShaderStage stage, const QByteArray& source) = 0;
    virtual uint32_t createProgram() = 0;
    // Attaches the non-zero shaders and links; the program's info log goes to `log`.
    virtual bool linkProgram(uint32_t program, uint32_t vertexShader, uint32_t fragmentShader,
                             QByteArray* log) = 0;
    // Detaches and deletes the shaders and the program.
    virtual void deleteProgram(uint32_t program, uint32_t vertexShader,
                               uint32_t fragmentShader) = 0;
    virtual void useProgram(uint32_t program) = 0;
    virtual void setUniform1i(uint32_t program, const char* name, int value) = 0;
    virtual void setUniformMatrix4fv(uint32_t program, const char* name, const float* matrix) = 0;
    virtual void setUniform3f(uint32_t program, const char* name, float x, float y, float z) = 0;

    // The implementation in use on this thread; the in-memory one until another is installed.
    static Gpu* current();
    // Installs `gpu` (not owned); null goes back to the in-memory implementation.
    static void install(Gpu* gpu);

protected:
    // Every implementation calls it first in destroyTexture() for an id that is not 0.
    void textureDestroying(uint32_t id) const;

private:
    std::vector<std::pair<const void*, TextureListener>> textureListeners;
};
