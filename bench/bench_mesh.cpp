// The model operations on a part of a million triangles: a 1000 x 500 sphere grid. Every
// operation runs on a fresh copy of the part; the copying is not timed.
#include "mesh/mesh.h"
#include "mesh/primitives.h"
#include "mesh/weld.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#ifdef HAVE_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

#include <map>
#include <memory>

namespace {

// The grid as it is generated: shared vertices, 3,000,000 index entries.
const Mesh& sphereGrid()
{
    static const std::unique_ptr<Mesh> grid(makeSphere(1.0f, 1000, 500));
    return *grid;
}

// A sphere grid of `slices` x `slices / 2` quads turned into independent triangles, with their
// texture coordinates, every position repeated by its neighbours: 1000 slices give 3,000,000
// corners. Made once for each size.
const Mesh& sphereCorners(int slices = 1000)
{
    static std::map<int, std::unique_ptr<Mesh>> made;
    std::unique_ptr<Mesh>& corners = made[slices];
    if (!corners) {
        corners = makeSphere(1.0f, slices, slices / 2);
        corners->toTriangles();
    }
    return *corners;
}

// The sizes the weld is measured at: 62,500, 250,000, 1,000,000 and 4,000,000 triangles.
void weldSizes(benchmark::internal::Benchmark* bench)
{
    for (int slices : {250, 500, 1000, 2000})
        bench->Arg(slices);
}

void copyGeometry(Mesh& to, const Mesh& from)
{
    to.vertex = from.vertex;
    to.normal = from.normal;
    to.tcoord = from.tcoord;
    to.index = from.index;
    to.type = from.type;
}

template <class Operation>
void runOnCopies(benchmark::State& state, const Mesh& source, Operation&& operation)
{
    for (auto _ : state) {
        state.PauseTiming();
        Mesh part;
        copyGeometry(part, source);
        state.ResumeTiming();
        operation(part);
        benchmark::DoNotOptimize(part.vertex.data());
    }
    state.counters["triangles"] = double(source.index.size() / 3);
}

void weldDeduplication(benchmark::State& state)
{
    const Mesh& source = sphereCorners(int(state.range(0)));
    runOnCopies(state, source, [](Mesh& m) {
        WeldedVertices welded = weldIndex(m.vertex, m.tcoord, m.index);
        benchmark::DoNotOptimize(welded.vertex.data());
    });
}

#ifdef HAVE_MESHOPTIMIZER
// The reference: meshoptimizer's remap of the same position + texture-coordinate stream.
void meshoptVertexRemap(benchmark::State& state)
{
    const Mesh& source = sphereCorners(int(state.range(0)));
    struct Corner
    {
        float x, y, z, u, v;
    };
    std::vector<Corner> stream(source.vertex.size());
    for (size_t i = 0; i < stream.size(); ++i)
        stream[i] = {source.vertex[i].x, source.vertex[i].y, source.vertex[i].z,
                     source.tcoord[2 * i], source.tcoord[2 * i + 1]};
    std::vector<unsigned int> remap(stream.size());
    for (auto _ : state) {
        const size_t unique =
            meshopt_generateVertexRemap(remap.data(), source.index.data(), source.index.size(),
                                        stream.data(), stream.size(), sizeof(Corner));
        benchmark::DoNotOptimize(unique);
    }
    state.counters["triangles"] = double(source.index.size() / 3);
}
BENCHMARK(meshoptVertexRemap)->Unit(benchmark::kMillisecond)->Apply(weldSizes);
#endif

void weld(benchmark::State& state)
{
    runOnCopies(state, sphereCorners(), [](Mesh& m) { m.mergeVertices(); });
}

void split(benchmark::State& state)
{
    // Every vertex that an earlier piece reached writes a debug line; the lines are not what is
    // measured here.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    runOnCopies(state, sphereGrid(), [](Mesh& m) { m.splitComponents(); });
    QLoggingCategory::setFilterRules(QString());
}

void sphericalUV(benchmark::State& state)
{
    runOnCopies(state, sphereGrid(), [](Mesh& m) { m.sphericalUV(); });
}

void autoUV(benchmark::State& state)
{
    runOnCopies(state, sphereGrid(), [](Mesh& m) { m.autoUV(); });
}

void basicUV(benchmark::State& state)
{
    runOnCopies(state, sphereGrid(), [](Mesh& m) { m.basicUV(); });
}

void computeNormals(benchmark::State& state)
{
    runOnCopies(state, sphereGrid(), [](Mesh& m) { m.computeNormals(); });
}

void toTriangles(benchmark::State& state)
{
    runOnCopies(state, sphereGrid(), [](Mesh& m) { m.toTriangles(); });
}

} // namespace

BENCHMARK(weldDeduplication)->Unit(benchmark::kMillisecond)->Apply(weldSizes);
BENCHMARK(weld)->Unit(benchmark::kMillisecond);
BENCHMARK(split)->Unit(benchmark::kMillisecond);
BENCHMARK(sphericalUV)->Unit(benchmark::kMillisecond);
BENCHMARK(autoUV)->Unit(benchmark::kMillisecond);
BENCHMARK(basicUV)->Unit(benchmark::kMillisecond);
BENCHMARK(computeNormals)->Unit(benchmark::kMillisecond);
BENCHMARK(toTriangles)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
