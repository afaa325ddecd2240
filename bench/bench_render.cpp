// The viewport on a model of 1,000,000 triangles: a full frame (drawn and read back) from buffer
// objects and from the parts' arrays, also for 50 parts of 20,000 triangles; a middle-click pick
// and a drag step, each casting its ray through every triangle.
// Run under Xvfb (xcb); the frame time is Mesa's software renderer with its own threads
// (LP_NUM_THREADS=0 for one), the pick and the drag run on the GUI thread alone.

#include "benchviewport.h"

#include "mesh/mesh.h"
#include "render/gfx.h"
#include "render/viewdrags.h"

#include <benchmark/benchmark.h>

namespace {

// A grid of `columns` x `rows` quads over -20..20 x -10..10 in the plane z = 0 facing the eye,
// shrunk by `scale` and moved by `shift`.
Mesh* grid(int columns, int rows, Vec3 shift, float scale = 1.0f)
{
    auto* part = new Mesh;
    part->pos = shift;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x)
            part->vertex.push_back(
                Vec3(-20.0f + 40.0f * x / columns, -10.0f + 20.0f * y / rows, 0.0f) * scale);
    part->normal.assign(part->vertex.size(), Vec3(0, 0, 1));
    for (uint32_t y = 0; y < uint32_t(rows); ++y) {
        for (uint32_t x = 0; x < uint32_t(columns); ++x) {
            const uint32_t a = y * (columns + 1) + x, b = a + 1, c = a + columns + 1, d = c + 1;
            part->index.insert(part->index.end(), {a, b, d, a, d, c});
        }
    }
    return part;
}

// Model 0: one part of 1,000,000 triangles; model 1: 50 parts of 20,000 triangles each, in 10
// columns of 5 over the same area.
void buildModel(int which)
{
    static int built = -1;
    if (built == which)
        return;
    Mesh* root = Mesh::instance();
    root->clearModel();
    if (which == 0) {
        root->child = grid(1000, 500, {});
    } else {
        Mesh** link = &root->child;
        for (int i = 0; i < 50; ++i) {
            const Vec3 cell(-18.0f + 4.0f * (i % 10), -8.0f + 4.0f * (i / 10), 0.0f);
            *link = grid(200, 50, cell, 0.1f);
            link = &(*link)->next;
        }
    }
    root->computeInfo();
    built = which;
}

// Arguments: the model (0 or 1), then 1 to draw from buffer objects, 0 from the arrays.
void frame(benchmark::State& state)
{
    Gfx* gfx = Gfx::instance();
    buildModel(static_cast<int>(state.range(0)));
    gfx->setDrawFromBuffers(state.range(1) != 0);
    gfx->grabFramebuffer(); // buffers filled before timing
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx->grabFramebuffer());
    gfx->setDrawFromBuffers(true);
}

void pick(benchmark::State& state)
{
    Gfx* gfx = Gfx::instance();
    buildModel(0);
    int id = -1;
    for (auto _ : state)
        id = pickPart(gfx->camera, gfx->sceneMatrix, Mesh::instance(), gfx->size(), {210, 140});
    if (id != 1)
        state.SkipWithError("the pick missed the model");
}

void dragStep(benchmark::State& state)
{
    Gfx* gfx = Gfx::instance();
    buildModel(0);
    const Camera start = gfx->camera;
    for (auto _ : state) {
        gfx->camera = start;
        benchmark::DoNotOptimize(panDrag(gfx->camera, gfx->sceneMatrix, Mesh::instance(),
                                         gfx->size(), {210, 140}, {215, 142}));
    }
    gfx->camera = start;
}

BENCHMARK(frame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"model", "buffers"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pick)->Unit(benchmark::kMillisecond);
BENCHMARK(dragStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runDrawingBenchmarks(argc, argv, [] { showViewport(); });
}
