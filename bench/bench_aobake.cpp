// The ambient-occlusion bake of a 20,000-triangle part, precision 128 (256 directions) into a
// 512 x 512 texture, on the shader path and on the fallback counted on the processor.
// Run under Xvfb (xcb): both render with Mesa's software renderer.

#include "benchviewport.h"

#include "mesh/mesh.h"
#include "render/ambientocclusion.h"
#include "render/gfx.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A rippled square of 100 x 100 quads (20,000 triangles) over -10 ... 10, facing +z, its
// texture coordinates spread over the whole picture: plenty of crevices to find.
Mesh* buildModel()
{
    constexpr int cells = 100;
    Mesh* root = Mesh::instance();
    root->clearModel();
    auto* part = new Mesh;
    for (int y = 0; y <= cells; ++y) {
        for (int x = 0; x <= cells; ++x) {
            const float u = float(x) / cells, v = float(y) / cells;
            const float height = std::sin(6.0f * u * 3.14159f) * std::cos(4.0f * v * 3.14159f);
            part->vertex.push_back(Vec3(-10.0f + 20.0f * u, 10.0f - 20.0f * v, height));
            part->tcoord.insert(part->tcoord.end(), {u, v});
        }
    }
    for (uint32_t y = 0; y < cells; ++y) {
        for (uint32_t x = 0; x < cells; ++x) {
            const uint32_t a = y * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            part->index.insert(part->index.end(), {a, c, d, a, d, b});
        }
    }
    part->computeNormals();
    root->child = part;
    root->computeInfo();
    return part;
}

void bake(benchmark::State& state, BakePath path, int threads = 0)
{
    Mesh* part = Mesh::instance()->child;
    for (auto _ : state) {
        const BakeOutcome outcome = bakeAmbientOcclusion(*part, 512, 512, 128, {}, path, threads);
        if (outcome.status != BakeStatus::Baked || outcome.path != path)
            state.SkipWithError("the bake did not take the path asked for");
        Gfx::instance()->destroyTexture(part->tex.back());
        part->tex.pop_back();
    }
}

void shaderPath(benchmark::State& state)
{
    bake(state, BakePath::Shader);
}

void fallback(benchmark::State& state)
{
    bake(state, BakePath::Fallback);
}

// The fallback counting on one thread, for the gain of counting on every core.
void fallbackOneThread(benchmark::State& state)
{
    bake(state, BakePath::Fallback, 1);
}

BENCHMARK(shaderPath)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(fallback)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(fallbackOneThread)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runDrawingBenchmarks(argc, argv, buildModel);
}
