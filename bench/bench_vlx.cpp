// Saving and loading a model of 100 parts of 30,000 vertices and 10,000 separate triangles
// each, with geometry only and again with one 1024 x 1024 texture; the texture's compression
// and inflation alone show zlib's share of the textured figures.
#include "mesh/gpu.h"
#include "mesh/mesh.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <memory>

namespace {

constexpr int partCount = 100;
constexpr int vertexCount = 30000;
constexpr int textureSide = 1024;

// Smooth colour ramps with a little grain, like painted unit textures; pure noise would not
// compress and a flat colour would compress in no time.
QImage paintedTexture()
{
    QImage image(textureSide, textureSide, QImage::Format_ARGB32);
    // A fixed seed gives the same picture on each call, so the save, load and zlib figures all
    // concern the same pixels.
    uint32_t seed = 12345;
    for (int y = 0; y < textureSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < textureSide; ++x) {
            // Relies on unsigned arithmetic wrapping at 32 bits. The top three bits are then taken
            // as grain, a value from 0 to 7.
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29);
            // The ramps climb one level every four pixels, to 255 at x = 1023. Grain can push that
            // to 262, which the mask wraps to 6.
            row[x] =
                qRgba((x / 4 + grain) & 0xFF, (y / 4 + grain) & 0xFF,
                      (int(64 * std::sin(x * 0.01) + 64 * std::cos(y * 0.013)) + 128) & 0xFF, 255);
        }
    }
    return image;
}

// The caller owns the root, which is itself part0; the other 99 parts hang from it along next.
std::unique_ptr<Mesh> buildModel(bool textured)
{
    auto root = std::make_unique<Mesh>();
    Mesh* part = root.get();
    for (int p = 0; p < partCount; ++p) {
        if (p > 0)
            part = part->next = new Mesh;
        part->name = QStringLiteral("part%1").arg(p);
        part->vertex.resize(vertexCount);
        part->tcoord.resize(2 * vertexCount);
        part->index.resize(vertexCount);
        // Each index is used once, so no two triangles share a vertex. The largest i, 29999, gives
        // i / 97 = 309, and 309 / 310 keeps the texture coordinate below 1.
        for (int i = 0; i < vertexCount; ++i) {
            part->vertex[size_t(i)] = {float(i % 97), float(i / 97), float((i * 7) % 13 + p)};
            part->tcoord[2 * size_t(i)] = float(i % 97) / 97.0f;
            part->tcoord[2 * size_t(i) + 1] = float(i / 97) / 310.0f;
            part->index[size_t(i)] = uint32_t(i);
        }
    }
    if (textured)
        root->tex.push_back(Gpu::current()->createTexture(paintedTexture()));
    return root;
}

struct Files
{
    QTemporaryDir dir;
    QString name(bool textured) const
    {
        return dir.filePath(textured ? QStringLiteral("textured.vlx")
                                     : QStringLiteral("plain.vlx"));
    }
};

// The folder is made on the first call and removed with its files when the program ends. Saving
// and loading share it, and the two file names keep the plain and textured models apart.
Files& files()
{
    static Files f;
    return f;
}

void BM_SaveVLX(benchmark::State& state)
{
    const bool textured = state.range(0) != 0;
    const std::unique_ptr<Mesh> model = buildModel(textured);
    const QString name = files().name(textured);
    for (auto _ : state) {
        if (!model->saveVLX(name).isOk())
            state.SkipWithError("save failed");
    }
    // The size is read after the loop, when the file has been written.
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(name).size());
}

void BM_LoadVLX(benchmark::State& state)
{
    const bool textured = state.range(0) != 0;
    const QString name = files().name(textured);
    // Writes its own file, so loading can be run without the save benchmark before it.
    buildModel(textured)->saveVLX(name);
    // One Mesh takes all the loads, so from the second iteration on it already holds a model when
    // loadVLX() starts.
    Mesh root;
    for (auto _ : state) {
        if (!root.loadVLX(name).isOk())
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(name).size());
}

// The texture's pixels as the file holds them, compressed at level 9.
void BM_CompressTexture(benchmark::State& state)
{
    const QImage image = paintedTexture();
    const uLong size = uLong(image.sizeInBytes());
    // compressBound() gives the worst case for the 4,194,304 bytes of pixels, so compress2()
    // cannot run out of room.
    std::vector<uint8_t> packed(compressBound(size));
    for (auto _ : state) {
        // compress2() takes the buffer's capacity here and leaves the packed length in its place.
        // It has to be set again for each pass, or the next would be offered only the length of
        // the last result.
        uLongf packedSize = packed.size();
        compress2(packed.data(), &packedSize, image.constBits(), size, 9);
        benchmark::DoNotOptimize(packedSize);
    }
    // Counts the pixels' bytes, not the packed ones, so the rate compares directly with that of
    // inflation.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void BM_InflateTexture(benchmark::State& state)
{
    const QImage image = paintedTexture();
    const uLong size = uLong(image.sizeInBytes());
    std::vector<uint8_t> packed(compressBound(size));
    uLongf packedSize = packed.size();
    // Packed once before the loop; only the inflation is timed.
    compress2(packed.data(), &packedSize, image.constBits(), size, 9);
    std::vector<uint8_t> pixels(size);
    for (auto _ : state) {
        // In and out like packedSize above: the room in pixels goes in, the number of bytes
        // written comes out.
        uLongf filled = size;
        uncompress(pixels.data(), &filled, packed.data(), packedSize);
        benchmark::DoNotOptimize(filled);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

} // namespace

// Argument 0 is the plain model and 1 the textured one. Real time is used so that waiting for the
// disk counts, which processor time would leave out.
BENCHMARK(BM_SaveVLX)
    ->ArgName("textured")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadVLX)
    ->ArgName("textured")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateTexture)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
