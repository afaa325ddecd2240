// The Lua editor's console under a script that logs: 100,000 messages of the engine, each timed
// alone as it reaches the shown console, with the window repainted after every 100 of them (as
// the timer's steps let it). The console keeps its last 10,000 lines, so the last messages cost
// what the first did. Counters: the slowest message and the mean of the last 10,000 (us).
// Run under Xvfb (xcb) or with QT_QPA_PLATFORM=offscreen.

#include "panels/luaeditor.h"
#include "script/scriptmessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int MESSAGES = 100'000;
constexpr int REPAINT_EVERY = 100;
constexpr int TAIL = 10'000;

void consoleMessages(benchmark::State& state)
{
    LuaEditor editor;
    editor.showEditor();
    QElapsedTimer waiting;
    waiting.start();
    while (!(editor.windowHandle() && editor.windowHandle()->isExposed())
           && waiting.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QElapsedTimer clock;
    for (auto _ : state) {
        double slowest = 0.0, tail = 0.0;
        for (int i = 0; i < MESSAGES; ++i) {
            const QString text = QStringLiteral("step %1: the walker turns its legs").arg(i);
            clock.start();
            ORVA::writeMessage(ORVA::Level::Info, ORVA::Source::Lua, text);
            const double us = double(clock.nsecsElapsed()) * 1e-3;
            slowest = std::max(slowest, us);
            if (i >= MESSAGES - TAIL)
                tail += us;
            if (i % REPAINT_EVERY == 0)
                QApplication::processEvents();
        }
        state.counters["slowest_us"] = slowest;
        state.counters["last_10000_mean_us"] = tail / TAIL;
    }
    state.counters["messages"] = MESSAGES;
}
BENCHMARK(consoleMessages)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
