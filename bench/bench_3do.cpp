// Opening real 3DO units: with their textures from the game folder, against the same file away
// from any game folder (every face in a palette colour, no picture read).
#include "mesh/gpu.h"
#include "mesh/mesh.h"
#include "mesh/walk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const char* const units[] = {"ba/objects3d/armpw.3do", "xta/objects3d/lost_floating_radar.3do",
                             "metalfactions/objects3d/aven_cadence.3do"};

// The bytes the model holds: its arrays and its textures' pixels.
double modelKilobytes(Mesh& root)
{
    size_t bytes = 0;
    forEachPart(&root, [&](Mesh* part) {
        bytes += part->vertex.size() * sizeof(Vec3) * 2 + part->tcoord.size() * sizeof(float)
            + part->index.size() * sizeof(uint32_t);
        for (uint32_t id : part->tex)
            bytes += 4 * size_t(Gpu::current()->textureWidth(id))
                * size_t(Gpu::current()->textureHeight(id));
    });
    return double(bytes) / 1024.0;
}

void open3DO(benchmark::State& state, bool inGameFolder)
{
    QString path = QStringLiteral(VELDRIMAX_CORPUS_DIR "/scripts/") + units[state.range(0)];
    QTemporaryDir away;
    if (!inGameFolder) {
        const QString copy = away.filePath(QStringLiteral("unit.3do"));
        if (!QFile::copy(path, copy)) {
            state.SkipWithError("the corpus of real files is not beside the checkout");
            return;
        }
        path = copy;
    }
    Mesh root;
    for (auto _ : state) {
        if (root.load3DO(path).isFailed()) {
            state.SkipWithError("the unit could not be read");
            return;
        }
    }
    state.SetLabel(units[state.range(0)]);
    state.counters["model KB"] = modelKilobytes(root);
}

void withTextures(benchmark::State& state)
{
    open3DO(state, true);
}

void paletteOnly(benchmark::State& state)
{
    open3DO(state, false);
}

} // namespace

BENCHMARK(withTextures)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(paletteOnly)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
