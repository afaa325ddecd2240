// The game unit scripts of the real-file corpus (the folder `scripts` of the corpus is the
// first argument, else ../shared/corpus/scripts from the working folder): reading every COB
// file, and one frame of 1,000 walking units, each its own script instance with its threads.
#include "script/cobscript.h"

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

// armpw walking: its walk thread, the smoke thread and the aim restore of each unit.
void BM_FrameOfThousandWalkers(benchmark::State& state)
{
    const QString model = corpus + QStringLiteral("/ba/objects3d/armpw.3do");
    QFile file(corpus + QStringLiteral("/ba/scripts/armpw.cob"));
    if (!Mesh::instance()->load(model).isOk() || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the corpus is not there");
        return;
    }
    const QByteArray bytes = file.readAll();
    CobFile cob;
    QString error;
    readCob(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
            QStringLiteral("armpw.cob"), cob, error);
    const GameModel gameModel = GameModel::of(Mesh::instance(), model);
    std::vector<std::unique_ptr<CobScript>> units;
    int threads = 0;
    for (int i = 0; i < UNITS; ++i) {
        units.push_back(
            std::make_unique<CobScript>(QStringLiteral("armpw.cob"), cob, gameModel, UnitFacts()));
        units.back()->start();
        units.back()->step(30);
        units.back()->call(QStringLiteral("StartMoving"), {0});
        units.back()->call(QStringLiteral("AimPrimary"), {8192, 0});
        units.back()->step(i % 60); // each at another point of its walk
        threads += units.back()->threadCount();
    }
    for (auto _ : state)
        for (const std::unique_ptr<CobScript>& unit : units)
            unit->step(1);
    state.counters["threads"] = double(threads);
}
BENCHMARK(BM_FrameOfThousandWalkers)->Unit(benchmark::kMillisecond);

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
