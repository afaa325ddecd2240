// The undo history on large models: undo and redo of a split of 1,000,000 triangles, and of a
// colour edit on a part with four 4096 x 4096 textures, with the memory each step holds.
// Run under Xvfb (xcb): the textures live in the GL of the viewport.

#include "edit/history.h"
#include "mesh/mesh.h"
#include "render/gfx.h"
#include "render/glformat.h"

#include <QApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

// 100 separate grids of 100 x 50 quads: 1,000,000 triangles in one part, 100 components.
void buildSplittable()
{
    constexpr uint32_t pieces = 100, columns = 100, rows = 50;
    Mesh* root = Mesh::instance();
    root->clearModel();
    for (uint32_t piece = 0; piece < pieces; ++piece) {
        const auto first = uint32_t(root->vertex.size());
        for (uint32_t y = 0; y <= rows; ++y)
            for (uint32_t x = 0; x <= columns; ++x)
                root->vertex.push_back(Vec3(float(x), float(y), 2.0f * float(piece)));
        for (uint32_t y = 0; y < rows; ++y) {
            for (uint32_t x = 0; x < columns; ++x) {
                const uint32_t a = first + y * (columns + 1) + x, b = a + 1, c = a + columns + 1,
                               d = c + 1;
                root->index.insert(root->index.end(), {a, b, d, a, d, c});
            }
        }
    }
    root->normal.assign(root->vertex.size(), Vec3(0, 0, 1));
    root->computeInfo();
}

void buildTextured()
{
    Mesh* root = Mesh::instance();
    root->clearModel();
    root->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    root->index = {0, 1, 2};
    root->tcoord = {0, 0, 1, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        QImage picture(4096, 4096, QImage::Format_ARGB32);
        picture.fill(qRgba(40 * i, 100, 200, 255));
        root->tex.push_back(Gfx::instance()->bindTexture(picture));
    }
    root->computeInfo();
}

// Times the undo (or the redo) of the step `command` makes, the other half untimed.
void undoAndRedo(benchmark::State& state, const std::function<void()>& build, const QString& text,
                 const std::function<void()>& command, bool timeUndo)
{
    Gfx::instance();
    History history(
        Gfx::instance()->gpuInterface(), [] { return Gfx::instance()->selection(); }, nullptr);
    build();
    const size_t before = history.memoryUsed();
    History::record(text, command);
    state.counters["parts"] = double(Mesh::instance()->getTree().size());
    state.counters["step MB"] = double(history.memoryUsed() - before) / double(1 << 20);
    for (auto _ : state) {
        if (!timeUndo)
            state.PauseTiming();
        history.undo();
        if (timeUndo)
            state.PauseTiming();
        else
            state.ResumeTiming();
        history.redo();
        if (timeUndo)
            state.ResumeTiming();
    }
    // With the undo done too, the step holds the model it gave back.
    history.undo();
    state.counters["after undo MB"] = double(history.memoryUsed() - before) / double(1 << 20);
    if (!history.canRedo())
        state.SkipWithError("no step was recorded");
}

void split(benchmark::State& state, bool timeUndo)
{
    undoAndRedo(
        state, buildSplittable, QStringLiteral("split"),
        [] {
            Mesh::instance()->splitComponents();
            Mesh::instance()->computeInfo();
        },
        timeUndo);
}

void colourEdit(benchmark::State& state, bool timeUndo)
{
    undoAndRedo(
        state, buildTextured, QStringLiteral("colour"),
        [] { Mesh::instance()->color = 0x10203040; }, timeUndo);
}

BENCHMARK_CAPTURE(split, undo, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(split, redo, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(colourEdit, undo, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(colourEdit, redo, false)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    prepareOpenGL();
    // The split reports every vertex it starts no piece from.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QApplication application(argc, argv);
    Gfx::instance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
