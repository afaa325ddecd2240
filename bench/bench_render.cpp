// The viewport on a model of 1,000,000 triangles: a full frame (drawn and read back), a
// middle-click pick and a drag step, each casting its ray through every triangle.
// Run under Xvfb (xcb); the frame time is Mesa's software renderer with its own threads, the
// pick and the drag run on the GUI thread alone.

#include "mesh/mesh.h"
#include "render/gfx.h"
#include "render/glformat.h"
#include "render/viewdrags.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// A grid of 1000 x 500 quads (1,000,000 triangles) over -20..20 x -10..10 in the plane z = 0,
// facing the eye.
void buildModel()
{
    constexpr int columns = 1000, rows = 500;
    Mesh* root = Mesh::instance();
    root->clearModel();
    auto* part = new Mesh;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x)
            part->vertex.push_back(
                Vec3(-20.0f + 40.0f * x / columns, -10.0f + 20.0f * y / rows, 0.0f));
    part->normal.assign(part->vertex.size(), Vec3(0, 0, 1));
    for (uint32_t y = 0; y < rows; ++y) {
        for (uint32_t x = 0; x < columns; ++x) {
            const uint32_t a = y * (columns + 1) + x, b = a + 1, c = a + columns + 1, d = c + 1;
            part->index.insert(part->index.end(), {a, b, d, a, d, c});
        }
    }
    root->child = part;
    root->computeInfo();
}

void frame(benchmark::State& state)
{
    Gfx* gfx = Gfx::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx->grabFramebuffer());
}

void pick(benchmark::State& state)
{
    Gfx* gfx = Gfx::instance();
    int id = -1;
    for (auto _ : state)
        id = pickPart(gfx->camera, gfx->sceneMatrix, Mesh::instance(), gfx->size(), {210, 140});
    if (id != 1)
        state.SkipWithError("the pick missed the model");
}

void dragStep(benchmark::State& state)
{
    Gfx* gfx = Gfx::instance();
    const Camera start = gfx->camera;
    for (auto _ : state) {
        gfx->camera = start;
        benchmark::DoNotOptimize(panDrag(gfx->camera, gfx->sceneMatrix, Mesh::instance(),
                                         gfx->size(), {210, 140}, {215, 142}));
    }
    gfx->camera = start;
}

BENCHMARK(frame)->Unit(benchmark::kMillisecond);
BENCHMARK(pick)->Unit(benchmark::kMillisecond);
BENCHMARK(dragStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    prepareOpenGL();
    QApplication application(argc, argv);
    Gfx* gfx = Gfx::instance();
    // The viewport's context joins the share group when the window first paints it.
    QEventLoop firstFrame;
    QObject::connect(gfx, &QOpenGLWidget::frameSwapped, &firstFrame, &QEventLoop::quit);
    QTimer::singleShot(5000, &firstFrame, &QEventLoop::quit);
    gfx->resize(400, 300);
    gfx->show();
    firstFrame.exec();
    buildModel();
    gfx->grabFramebuffer();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
