#include "mesh/mesh.h"
#include "mesh/reparent.h"

#include <benchmark/benchmark.h>

#include <vector>

// Re-parenting a model of many parts, as a drop in the geometry graph does: the parts alternate
// between one long top-level chain and children of the first part (or one deep chain).

namespace {

Mesh* topLevelChain(int count)
{
    auto* root = new Mesh;
    Mesh* last = root;
    for (int i = 1; i < count; ++i) {
        last->next = new Mesh;
        last = last->next;
        last->pos = Vec3(1, 0, 0);
    }
    root->computeInfo();
    return root;
}

void alternate(benchmark::State& state, bool deep)
{
    const int count = int(state.range(0));
    std::vector<PartPlacement> flat, nested{{0, -1}};
    for (int id = 0; id < count; ++id)
        flat.push_back({id, -1});
    for (int id = 1; id < count; ++id)
        nested.push_back({id, deep ? id - 1 : 0});
    Mesh* root = topLevelChain(count);
    bool toNested = true;
    for (auto _ : state) {
        root = reparentParts(root, toNested ? nested : flat);
        toNested = !toNested;
        benchmark::DoNotOptimize(root);
    }
    delete root;
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ReparentUnderOnePart(benchmark::State& state)
{
    alternate(state, false);
}

void BM_ReparentIntoOneDeepChain(benchmark::State& state)
{
    alternate(state, true);
}

} // namespace

BENCHMARK(BM_ReparentUnderOnePart)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReparentIntoOneDeepChain)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
