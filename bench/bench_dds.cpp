// Decoding a 4096 x 4096 DXT5 texture, the largest size game textures usually reach. Single
// threaded, like the program's texture loading; against libsquish's decoder, both writing into
// a fresh buffer each time. libsquish decodes on as many threads as OpenMP gives it: run with
// OMP_NUM_THREADS=1 to compare one thread with one.
#include "formats/dds.h"

#include <benchmark/benchmark.h>

#ifdef HAVE_SQUISH
#include <squish.h>
#endif

#include <cstring>
#include <memory>
#include <vector>

namespace {

void put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(value >> (8 * i));
}

// A file of varied blocks: random end points and indices exercise both alpha modes and every
// palette entry, as real textures do.
std::vector<uint8_t> dxt5File(uint32_t size)
{
    const size_t blocks = size_t(size / 4) * (size / 4);
    std::vector<uint8_t> file(128 + blocks * 16);
    std::memcpy(file.data(), "DDS ", 4);
    put32(file, 4, 124);
    put32(file, 8, 0x1007);
    put32(file, 12, size);
    put32(file, 16, size);
    put32(file, 76, 32);
    put32(file, 80, 0x4);
    std::memcpy(file.data() + 84, "DXT5", 4);
    uint32_t state = 12345;
    for (size_t i = 128; i < file.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        file[i] = uint8_t(state >> 24);
    }
    return file;
}

void decode4096Dxt5(benchmark::State& state)
{
    const std::vector<uint8_t> file = dxt5File(4096);
    for (auto _ : state) {
        QImage image = decodeDDS(file.data(), file.size());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

#ifdef HAVE_SQUISH
void squishDecode4096Dxt5(benchmark::State& state)
{
    const std::vector<uint8_t> file = dxt5File(4096);
    for (auto _ : state) {
        // Fresh and not cleared, as a new image's pixels are.
        std::unique_ptr<uint8_t[]> rgba(new uint8_t[size_t(4096) * 4096 * 4]);
        squish::DecompressImage(rgba.get(), 4096, 4096, file.data() + 128, squish::kDxt5);
        benchmark::DoNotOptimize(rgba.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(squishDecode4096Dxt5)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

BENCHMARK(decode4096Dxt5)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
