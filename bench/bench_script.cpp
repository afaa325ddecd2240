// One step of a unit script with 1,000 threads, each turning a piece and sleeping to the next
// step, beside as many plain steps of the model's animation. Also: how long an endless console
// command runs before the instruction limit stops it, and starting threads by the thousand (each
// start takes the same time however many run).
#include "script/scriptmessages.h"
#include "script/unitscript.h"

#include "mesh/mesh.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int THREADS = 1000;
constexpr int PIECES = 20;
constexpr float DT = 0.033f;

void makeModel()
{
    Mesh* root = Mesh::instance();
    root->clearModel();
    root->name = QStringLiteral("base");
    // link holds the address of the pointer to fill next: first root->child, then the next of the
    // part just added. So p0 becomes the root's child and p1 to p19 its siblings, with no special
    // case for the first.
    Mesh** link = &root->child;
    for (int i = 0; i < PIECES; ++i) {
        auto* part = new Mesh;
        part->name = QStringLiteral("p%1").arg(i);
        *link = part;
        link = &part->next;
    }
    root->computeInfo();
}

QString unitScript()
{
    QString pieces;
    for (int i = 0; i < PIECES; ++i)
        pieces += QStringLiteral("'p%1', ").arg(i);
    // The piece names go into %1 and then PIECES into %2, so the Lua line reads "i % 20". With
    // 1,000 threads, i runs from 1 to 1000 and each piece index from 0 to 19 is turned by 50
    // threads.
    return QStringLiteral("__name = 'U' U = { __piece_list = { %1 } }\n"
                          "function U:worker(piece)\n"
                          "    local angle = 0\n"
                          "    while true do\n"
                          "        angle = angle + 30\n"
                          "        turn(self, piece, y_axis, angle, 90)\n"
                          "        sleep(0)\n"
                          "    end\n"
                          "end\n"
                          "function U:start(n) for i = 1, n do start_thread(self, U.worker, self, "
                          "i % %2) end end\n")
        .arg(pieces)
        .arg(PIECES);
}

void startScript()
{
    makeModel();
    ORVA::UnitScript* script = ORVA::UnitScript::instance();
    script->load(unitScript());
    ORVA::runCommand(QStringLiteral("this = __units[0] this:start(%1)").arg(THREADS));
    script->run(DT, false);
}

void BM_ScriptStep(benchmark::State& state)
{
    startScript();
    ORVA::UnitScript* script = ORVA::UnitScript::instance();
    for (auto _ : state)
        script->run(DT, false);
    // Read after the loop: a figure below 1,000 would mean that threads ended and the steps timed
    // had less to do.
    state.counters["threads"] = double(script->threads.size());
}
BENCHMARK(BM_ScriptStep)->Unit(benchmark::kMillisecond);

// One iteration makes THREADS calls of animate(), so its time stands directly beside one script
// step.
void BM_AnimateSteps(benchmark::State& state)
{
    startScript();
    Mesh* root = Mesh::instance();
    for (auto _ : state)
        for (int i = 0; i < THREADS; ++i)
            root->animate(DT);
}
BENCHMARK(BM_AnimateSteps)->Unit(benchmark::kMillisecond);

void BM_EndlessCommandStopped(benchmark::State& state)
{
    startScript();
    // Messages are dropped so that showing them adds nothing to the time. The sink stays in place
    // after this benchmark.
    ORVA::setMessageSink([](const QString&) {});
    for (auto _ : state)
        ORVA::runCommand(QStringLiteral("while true do end"));
}
// The count is fixed at five because each iteration runs all the way to the limit.
BENCHMARK(BM_EndlessCommandStopped)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartThreads(benchmark::State& state)
{
    const QString start = QStringLiteral("this:start(%1)").arg(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        startScript(); // a fresh VM with THREADS threads
        state.ResumeTiming();
        ORVA::runCommand(start);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StartThreads)->Unit(benchmark::kMillisecond)->Arg(2500)->Arg(5000)->Arg(9000);

} // namespace

int main(int argc, char** argv)
{
    // Needed before the benchmarks run: startScript() asks for applicationDirPath(), which
    // requires an application object.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
