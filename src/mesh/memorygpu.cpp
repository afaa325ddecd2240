/*
 * Stands in for a graphics card with plain memory: textures are kept as images, buffers as byte
 * counts, shaders and programs as handles with a flag. Callers reach a device through
 * Gpu::current(), which gives the one installed on the calling thread or else that thread's own
 * MemoryGpu. Textures, buffers, shaders and programs all draw their ids from one counter that
 * starts at 1, which leaves 0 free to mean "none".
 */
#include "memorygpu.h"

#include <algorithm>
#include <memory>

Gpu::~Gpu() = default;

namespace {

// Per thread, as the current model is: textures of models read side by side stay apart.
thread_local Gpu* installed = nullptr;

MemoryGpu& fallback()
{
    // Built on the thread's first call that finds nothing installed, and destroyed with the
    // thread, so its ids mean nothing on another thread.
    thread_local MemoryGpu gpu;
    return gpu;
}

} // namespace

Gpu* Gpu::current()
{
    return installed ? installed : &fallback();
}

void Gpu::install(Gpu* gpu)
{
    // The pointer is only borrowed, so the object must outlive its installation; null brings the
    // fallback back.
    installed = gpu;
}

void Gpu::addTextureListener(const void* owner, TextureListener listener)
{
    textureListeners.emplace_back(owner, std::move(listener));
}

void Gpu::removeTextureListener(const void* owner)
{
    // An owner may have registered several listeners; they all go at once.
    textureListeners.erase(std::remove_if(textureListeners.begin(), textureListeners.end(),
                                          [owner](const auto& l) { return l.first == owner; }),
                           textureListeners.end());
}

void Gpu::textureDestroying(uint32_t id) const
{
    // A listener must not add or remove listeners from here, as that would invalidate this loop's
    // iterators.
    for (const auto& [owner, listener] : textureListeners)
        listener(id);
}

uint32_t MemoryGpu::createTexture(const QImage& image)
{
    const uint32_t id = nextId++;
    // Kept as given (shared with the caller's image, when it is 32-bit ARGB already).
    textures.insert(id, image.convertToFormat(QImage::Format_ARGB32));
    return id;
}

void MemoryGpu::setFileTextureParameters(uint32_t id)
{
    if (textures.contains(id))
        fileTextures.insert(id);
}

uint32_t MemoryGpu::copyTexture(uint32_t id)
{
    const uint32_t copy = nextId++;
    // The two images share their pixels until one is written to. An unknown id yields a null image
    // under the new id.
    textures.insert(copy, textures.value(id));
    if (fileTextures.contains(id))
        fileTextures.insert(copy);
    return copy;
}

QImage MemoryGpu::textureImage(uint32_t id)
{
    // Flipped top to bottom, unlike texturePicture(), which returns the rows as stored.
    return textures.value(id).mirrored();
}

QImage MemoryGpu::texturePicture(uint32_t id)
{
    return textures.value(id);
}

int MemoryGpu::textureWidth(uint32_t id)
{
    return textures.value(id).width();
}

int MemoryGpu::textureHeight(uint32_t id)
{
    return textures.value(id).height();
}

void MemoryGpu::destroyTexture(uint32_t& id)
{
    if (id == 0)
        return;
    // Listeners run before the removal, while the id still finds its image. The caller's id is
    // zeroed at the end, so a second call returns early.
    textureDestroying(id);
    textures.remove(id);
    fileTextures.remove(id);
    id = 0;
}

uint64_t MemoryGpu::textureStamp(uint32_t id) const
{
    return textures.contains(id) ? id : 0;
}

void MemoryGpu::fillBuffer(uint32_t& id, BufferKind, const void*, size_t bytes)
{
    // A nonzero id is kept and its recorded size replaced; the data itself is not read.
    if (id == 0)
        id = nextId++;
    buffers.insert(id, bytes);
}

void MemoryGpu::destroyBuffer(uint32_t& id)
{
    buffers.remove(id);
    id = 0;
}

Gpu::CompiledShader MemoryGpu::compileShader(ShaderStage, const QByteArray& source)
{
    if (source.isEmpty())
        return {};
    const uint32_t handle = nextId++;
    shaders.insert(handle, true);
    return {handle, true, {}};
}

uint32_t MemoryGpu::createProgram()
{
    const uint32_t id = nextId++;
    programs.insert(id, false);
    return id;
}

bool MemoryGpu::linkProgram(uint32_t program, uint32_t vertexShader, uint32_t fragmentShader,
                            QByteArray* log)
{
    // Both shaders must still be recorded here, so link before deleteProgram() drops them. A
    // source that was empty never got a handle.
    const bool linked = shaders.contains(vertexShader) && shaders.contains(fragmentShader);
    programs.insert(program, linked);
    if (log)
        *log = linked ? QByteArray() : QByteArrayLiteral("missing shader stage");
    return linked;
}

void MemoryGpu::deleteProgram(uint32_t program, uint32_t vertexShader, uint32_t fragmentShader)
{
    programs.remove(program);
    shaders.remove(vertexShader);
    shaders.remove(fragmentShader);
    // Keeps programInUse() from naming a deleted program.
    if (usedProgram == program)
        usedProgram = 0;
}

void MemoryGpu::useProgram(uint32_t program)
{
    usedProgram = program;
}

void MemoryGpu::setUniform1i(uint32_t, const char*, int) {}

void MemoryGpu::setUniformMatrix4fv(uint32_t, const char*, const float*) {}

void MemoryGpu::setUniform3f(uint32_t, const char*, float, float, float) {}
