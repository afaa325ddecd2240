// OBJ import of a 1,000,000-face grid with texture coordinates: ours end to end (parts built,
// normals computed) against tinyobjloader's LoadObj with triangulation and `assimp info -r`,
// on the same file; and our export of the model read.

#include "formats/modelfiles.h"
#include "mesh/mesh.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#ifdef HAVE_TINYOBJLOADER
#include <tiny_obj_loader.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace {

// Only the characters printed are copied, not the closing zero. snprintf returns the full length
// even when it cuts the text, so a line must stay below 128 characters; the longest face line here
// takes 66.
template <class... Args>
void appendLine(QByteArray& text, const char* format, Args... args)
{
    char line[128];
    text.append(line, std::snprintf(line, sizeof line, format, args...));
}

constexpr int GRID = 1000; // GRID x GRID quad faces

// Written once per run: (GRID + 1)^2 "v" and "vt" lines, then the quads.
const QString& gridFile()
{
    // Static, so the folder outlives every benchmark that reads the file. It must be declared
    // before path, whose initializer uses it.
    static QTemporaryDir dir;
    // The lambda runs on the first call only. The benchmarks ask for the path before their timing
    // loops, so writing the grid is not measured.
    static const QString path = [] {
        const QString name = dir.filePath(QStringLiteral("grid.obj"));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        QByteArray text;
        // Takes 64 MiB at once to save most of the regrowth and copying while the lines are added.
        text.reserve(64 << 20);
        const int n = GRID + 1;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                appendLine(text, "v %.6f %.6f %.6f\n", x * 0.1, 0.05 * ((x + y) % 7), y * 0.1);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                appendLine(text, "vt %.6f %.6f\n", double(x) / GRID, double(y) / GRID);
        text += "o grid\n";
        for (int y = 0; y < GRID; ++y) {
            for (int x = 0; x < GRID; ++x) {
                // OBJ numbers start at 1, hence the + 1 in a. With n = 1001 the first quad is 1,
                // 2, 1003, 1002, going round its edge.
                const int a = y * n + x + 1, b = a + 1, c = a + n + 1, d = a + n;
                // Positions and texture coordinates were written in the same order, so one number
                // serves for both.
                appendLine(text, "f %d/%d %d/%d %d/%d %d/%d\n", a, a, b, b, c, c, d, d);
            }
        }
        file.write(text);
        return name;
    }();
    return path;
}

void oursLoadOBJ(benchmark::State& state)
{
    const QString path = gridFile();
    for (auto _ : state) {
        const Outcome outcome = Mesh::instance()->loadOBJ(path);
        if (!outcome.isOk())
            state.SkipWithError("load failed");
    }
    // Counts only the triangles held by the root part itself, not those of any child.
    state.counters["triangles"] = double(Mesh::instance()->index.size() / 3);
}
BENCHMARK(oursLoadOBJ)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

#ifdef HAVE_TINYOBJLOADER
void tinyobjLoadObj(benchmark::State& state)
{
    const QByteArray path = gridFile().toLocal8Bit();
    size_t triangles = 0;
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        // The last argument asks for triangulation, which the division by three below relies on.
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.constData(), nullptr,
                              true))
            state.SkipWithError("load failed");
        // Saved outside the loop because shapes is destroyed with each iteration. The file names
        // one object, so the first shape holds the whole grid.
        triangles = shapes.empty() ? 0 : shapes[0].mesh.indices.size() / 3;
        benchmark::DoNotOptimize(attrib.vertices.data());
    }
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(tinyobjLoadObj)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
#endif

// A separate process, so this includes its start-up (a few milliseconds).
void assimpInfo(benchmark::State& state)
{
    // Checked before the loop so that a missing program is reported as such and not as a failed
    // run.
    if (QStandardPaths::findExecutable(QStringLiteral("assimp")).isEmpty()) {
        state.SkipWithError("assimp not installed");
        return;
    }
    // The quotes keep a path with spaces in one argument for the shell, and discarding the output
    // keeps terminal writing out of the time.
    const QByteArray command = "assimp info '" + gridFile().toLocal8Bit() + "' -r > /dev/null";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("assimp failed");
    }
}
// Real time matters here: the work happens in a child process, whose processor time is not counted
// as this one's.
BENCHMARK(assimpInfo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void oursSaveOBJ(benchmark::State& state)
{
    static QTemporaryDir out;
    // Loads the grid itself, untimed, so the result does not depend on which benchmarks ran
    // before.
    Mesh::instance()->loadOBJ(gridFile());
    ModelFiles::reset();
    const QString target = out.filePath(QStringLiteral("copy.obj"));
    for (auto _ : state) {
        if (!Mesh::instance()->saveOBJ(target).isOk())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(oursSaveOBJ)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
