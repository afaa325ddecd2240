// The Lua editor's console under a script that logs: 100,000 messages of the engine reaching the
// shown console, the event loop running after every 100 of them (as between the timer's steps)
// to put them on screen. Each message is timed alone, and so is each turn of the event loop.
// Counters (microseconds): the slowest message and their mean, the slowest turn, and the time
// per message of the whole run (messages and turns). The console keeps its last 10,000 lines, so
// the last messages cost what the first did.
// Run under Xvfb (xcb) or with QT_QPA_PLATFORM=offscreen.

#include "panels/luaeditor.h"
#include "script/scriptmessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int MESSAGES = 100'000;
constexpr int MESSAGES_PER_TURN = 100;

double microseconds(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) * 1e-3;
}

void showAndWait(QWidget& window)
{
    window.show();
    QElapsedTimer waiting;
    waiting.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed())
           && waiting.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void consoleMessages(benchmark::State& state)
{
    LuaEditor editor;
    editor.findChild<QTabWidget*>()->setCurrentIndex(1); // the console in view
    showAndWait(editor);
    QElapsedTimer clock, whole;
    for (auto _ : state) {
        double slowestMessage = 0.0, messages = 0.0, slowestTurn = 0.0;
        whole.start();
        for (int i = 0; i < MESSAGES; ++i) {
            const QString text = QStringLiteral("step %1: the walker turns its legs").arg(i);
            clock.start();
            ORVA::writeMessage(ORVA::Level::Info, ORVA::Source::Lua, text);
            const double us = microseconds(clock);
            slowestMessage = std::max(slowestMessage, us);
            messages += us;
            if (i % MESSAGES_PER_TURN == MESSAGES_PER_TURN - 1) {
                clock.start();
                QApplication::processEvents();
                slowestTurn = std::max(slowestTurn, microseconds(clock));
            }
        }
        state.counters["message_max_us"] = slowestMessage;
        state.counters["message_mean_us"] = messages / MESSAGES;
        state.counters["turn_max_us"] = slowestTurn;
        state.counters["per_message_us"] = microseconds(whole) / MESSAGES;
    }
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
