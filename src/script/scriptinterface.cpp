/*
 * Threads cycle between two lists of the main script: getFreeThread() moves one to the live list,
 * runThreads() steps it, and cleanThreads() parks it again once its running flag is false.
 * Stopping a thread is therefore just clearing a flag, and the record leaves the live list later.
 * Records are deleted only by destroyThreads(), so a pointer held during a pass stays valid when
 * its thread is recycled.
 */
#include "scriptinterface.h"

#include "scriptmessages.h"

#include <QTime>

#include <algorithm>

namespace ORVA {

int timeOfDay()
{
    return QTime::currentTime().msecsSinceStartOfDay();
}

ScriptInterface::~ScriptInterface()
{
    destroyThreads();
}

void ScriptInterface::dumpDebugInfo()
{
    writeMessage(Level::Debug, Source::Script,
                 QStringLiteral("sorry dumpDebugInfo not implemented for this type of script"));
}

ScriptInterface* ScriptInterface::mainScript()
{
    ScriptInterface* script = this;
    while (script->caller)
        script = script->caller;
    return script;
}

void ScriptInterface::addThread(ScriptInterface* thread)
{
    ScriptInterface* main = mainScript();
    if (thread == main)
        return;
    // Removing it first keeps a thread from being listed, and so run, twice.
    main->removeThread(thread);
    main->threads.push_back(thread);
}

void ScriptInterface::removeThread(ScriptInterface* thread)
{
    std::vector<ScriptInterface*>& live = mainScript()->threads;
    live.erase(std::remove(live.begin(), live.end(), thread), live.end());
}

void ScriptInterface::cleanThreads()
{
    ScriptInterface* main = mainScript();
    std::vector<ScriptInterface*>& live = main->threads;
    size_t kept = 0;
    // Compacts in place: with A, B and C live and B stopped, A keeps slot 0, C moves to slot 1, B
    // is parked and the list shrinks to two.
    for (ScriptInterface* thread : live) {
        if (thread->running)
            live[kept++] = thread;
        else
            main->freeThreads.push_back(thread);
    }
    live.resize(kept);
    main->threadMayHaveStopped = false;
}

void ScriptInterface::cleanStoppedThreads()
{
    ScriptInterface* main = mainScript();
    // A forked thread that was never started sets no flag, so it is checked by itself; otherwise
    // it would stay in the live list though stopped.
    if (main->threadMayHaveStopped || (main->lastForked && !main->lastForked->running))
        cleanThreads();
}

ScriptInterface* ScriptInterface::getFreeThread()
{
    ScriptInterface* main = mainScript();
    if (main->freeThreads.empty())
        return nullptr;
    ScriptInterface* thread = main->freeThreads.front();
    main->freeThreads.pop_front();
    thread->running = thread->waiting = thread->sleeping = false;
    thread->sleepTime = 0.0f;
    thread->signalMask = 0;
    main->threads.push_back(thread); // a free thread is never among the live ones
    return thread;
}

void ScriptInterface::runThreads(float dt)
{
    ++pass;
    // A script's step may fork or recycle threads and so change the live list; walking a copy
    // keeps the iterators valid.
    const std::vector<ScriptInterface*> pending = threads;
    for (auto thread = pending.rbegin(); thread != pending.rend(); ++thread) {
        // A thread in the copy can be signalled, recycled and started again within this same pass,
        // so the copy alone does not keep it from running too early.
        if ((*thread)->startedInPass == pass)
            continue;
        (*thread)->run(dt, false);
        threadMayHaveStopped = threadMayHaveStopped || !(*thread)->running;
    }
    cleanThreads();
}

void ScriptInterface::kill(int signal)
{
    ScriptInterface* main = mainScript();
    auto stopIfSignalled = [signal, main](ScriptInterface* script) {
        // Signal 6 stops a script of mask 4, since both have that bit; a mask of 0 never matches.
        if ((script->signalMask & signal) && !script->resuming && script->running) {
            script->running = false;
            main->threadMayHaveStopped = true;
        }
    };
    stopIfSignalled(main);
    for (ScriptInterface* thread : main->threads)
        stopIfSignalled(thread);
}

void ScriptInterface::destroyThreads()
{
    for (ScriptInterface* thread : threads)
        delete thread;
    for (ScriptInterface* thread : freeThreads)
        delete thread;
    threads.clear();
    freeThreads.clear();
    lastForked = nullptr;
}

void ScriptInterface::sleep(float seconds)
{
    sleeping = true;
    sleepTime = seconds;
}

void ScriptInterface::wait()
{
    waiting = true;
}

void ScriptInterface::setSignalMask(int mask)
{
    signalMask = mask;
}

void ScriptInterface::stopThread()
{
    running = false;
}

void ScriptInterface::init()
{
    caller = nullptr;
    signalMask = 0;
    running = false;
    sleepTime = 0.0f;
    sleeping = waiting = false;
    startTime = timeOfDay();
}

} // namespace ORVA
