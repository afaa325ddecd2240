// The game unit scripts of the real-file corpus (the folder `scripts` of the corpus is the
// first argument, else ../shared/corpus/scripts from the working folder): reading every COB
// file, and one frame of 1,000 walking units, each its own script instance with its threads,
// with a COB script and with a Lua one.
#include "script/cobfile.h"
#include "script/gamescript.h"

#include "mesh/mesh.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int UNITS = 1000;

QString corpus = QStringLiteral("../shared/corpus/scripts");

std::vector<QByteArray> cobFiles()
{
    std::vector<QByteArray> files;
    QDirIterator it(corpus, {QStringLiteral("*.cob")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.push_back(file.readAll());
    }
    return files;
}

void BM_ReadAllCorpusCobFiles(benchmark::State& state)
{
    const std::vector<QByteArray> files = cobFiles();
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const QByteArray& f : files) {
            CobFile cob;
            QString error;
            benchmark::DoNotOptimize(readCob(reinterpret_cast<const uint8_t*>(f.constData()),
                                             size_t(f.size()), QStringLiteral("x.cob"), cob,
                                             error));
            bytes += f.size();
        }
    }
    state.SetBytesProcessed(bytes);
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_ReadAllCorpusCobFiles);

// 1,000 units walking, each its own script instance at another point of its walk.
void frameOfThousandWalkers(benchmark::State& state, const char* script, const char* model)
{
    const QString modelPath = corpus + QLatin1String(model);
    if (!Mesh::instance()->load(modelPath).isOk()) {
        state.SkipWithError("the corpus is not there");
        return;
    }
    const GameModel gameModel = GameModel::of(Mesh::instance(), modelPath);
    std::vector<std::unique_ptr<GameScript>> units;
    QString error;
    for (int i = 0; i < UNITS; ++i) {
        units.push_back(
            GameScript::open(corpus + QLatin1String(script), gameModel, UnitFacts(), error));
        if (!units.back()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        GameScript& unit = *units.back();
        unit.setMessageSink([](const QString&) {});
        unit.start();
        unit.step(30);
        unit.call(QStringLiteral("StartMoving"), {0});
        unit.step(i % 60);
    }
    for (auto _ : state)
        for (const std::unique_ptr<GameScript>& unit : units)
            unit->step(1);
}

// The same kind of unit in both: a walking kbot (the corpus has no unit with both scripts).
void BM_FrameOfThousandCobWalkers(benchmark::State& state)
{
    frameOfThousandWalkers(state, "/ba/scripts/armpw.cob", "/ba/objects3d/armpw.3do");
}
BENCHMARK(BM_FrameOfThousandCobWalkers)->Unit(benchmark::kMillisecond);

void BM_FrameOfThousandLuaWalkers(benchmark::State& state)
{
    frameOfThousandWalkers(state, "/ba/scripts/coramph.lua", "/ba/objects3d/coramph.3do");
}
BENCHMARK(BM_FrameOfThousandLuaWalkers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc > 1)
        corpus = QString::fromLocal8Bit(argv[1]);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
