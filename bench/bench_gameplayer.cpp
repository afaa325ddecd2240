// A game's unit script in the editor. Opening a model in a game folder of 5,000 files with and
// without finding its script (the first time the folder is indexed, then from the index); a
// frame of the viewport on a 48-piece unit standing still against the same unit playing its
// walk (one game frame stepped, posed and drawn each time). Run under Xvfb (xcb).

#include "benchviewport.h"

#include "mesh/mesh.h"
#include "script/gameplayer.h"
#include "script/scriptfinder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString corpusGames = QStringLiteral(VELDRIMAX_CORPUS_DIR "/scripts/");

// A game folder of 5,000 files: a real unit with its script and textures, and 1,500 more unit
// definitions, scripts and sources, 500 models.
QString bigGame()
{
    static QTemporaryDir folder;
    static bool made = false;
    if (made)
        return folder.path();
    made = true;
    const QString root = folder.path();
    const auto write = [&](const QString& relative, const QByteArray& bytes) {
        QDir(root).mkpath(QFileInfo(relative).path());
        QFile file(root + QLatin1Char('/') + relative);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    };
    const auto copy = [&](const QString& relative) {
        QFile source(corpusGames + QStringLiteral("ba/") + relative);
        if (source.open(QIODevice::ReadOnly))
            write(relative, source.readAll());
    };
    for (const char* file : {"objects3d/armpw.3do", "scripts/armpw.cob", "units/armpw.lua"})
        copy(QLatin1String(file));
    for (int i = 0; i < 1500; ++i) {
        const QString unit = QStringLiteral("unit%1").arg(i, 4, 10, QLatin1Char('0'));
        write(QStringLiteral("units/%1.lua").arg(unit),
              QStringLiteral("return { %1 = { objectname = \"%1.s3o\", script = \"%1.cob\", "
                             "maxvelocity = 2.5, description = \"%2\" } }\n")
                  .arg(unit, QString(800, QLatin1Char('x')))
                  .toUtf8());
        write(QStringLiteral("scripts/%1.cob").arg(unit), QByteArray(2000, '\0'));
        write(QStringLiteral("scripts/%1.bos").arg(unit), "// source\n");
        if (i < 500)
            write(QStringLiteral("objects3d/%1.s3o").arg(unit), QByteArray(1, '\0'));
    }
    return root;
}

// Argument: 0 opens the model alone, 1 also finds its script from the game's index.
void openInGame(benchmark::State& state)
{
    const QString model = bigGame() + QStringLiteral("/objects3d/armpw.3do");
    findGameScripts(model); // indexed before timing
    for (auto _ : state) {
        Mesh::instance()->load(model);
        if (state.range(0))
            benchmark::DoNotOptimize(findGameScripts(model));
    }
}

// The first look into a game folder, which reads its definitions and lists its scripts.
void indexGame(benchmark::State& state)
{
    const QString root = bigGame();
    const QString model = root + QStringLiteral("/objects3d/armpw.3do");
    QFile touch(root + QStringLiteral("/units/touch.fbi"));
    for (auto _ : state) {
        // A file added to or taken from units/ makes the index stale.
        state.PauseTiming();
        if (touch.exists())
            touch.remove();
        else if (touch.open(QIODevice::WriteOnly))
            touch.close();
        state.ResumeTiming();
        benchmark::DoNotOptimize(findGameScripts(model));
    }
}

// Argument: 0 the unit stands still, 1 it walks: a game frame runs before each drawing.
void frame(benchmark::State& state)
{
    const QString model = corpusGames + QStringLiteral("metalfactions/objects3d/aven_cadence.3do");
    Mesh* root = Mesh::instance();
    root->load(model);
    Gfx* gfx = Gfx::instance();
    gfx->frameModel();
    GamePlayer player;
    const FoundScripts found = findGameScripts(model);
    QString error;
    if (found.files.isEmpty()
        || !player.open(found.files.first(), model, found.facts, root, error)) {
        state.SkipWithError("the unit's script cannot be played");
        return;
    }
    player.walk(true);
    player.stepFrames(30, root);
    gfx->setGamePose(true);
    gfx->grabFramebuffer();
    for (auto _ : state) {
        if (state.range(0)) {
            player.stepFrames(1, root);
            gfx->setGamePose(true, {});
        }
        benchmark::DoNotOptimize(gfx->grabFramebuffer());
    }
    player.close(root);
    gfx->setGamePose(false);
}

BENCHMARK(openInGame)->Arg(0)->Arg(1)->ArgName("findScript")->Unit(benchmark::kMillisecond);
BENCHMARK(indexGame)->Unit(benchmark::kMillisecond);
BENCHMARK(frame)->Arg(0)->Arg(1)->ArgName("playing")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runDrawingBenchmarks(argc, argv, [] { showViewport(); });
}
