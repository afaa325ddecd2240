#pragma once

#include <QString>

#include <deque>
#include <vector>

namespace ORVA {

// A script, or one of its threads. The main script (caller null) owns the threads it has made:
// the live ones in `threads`, in creation order, and the stopped ones kept for reuse in
// `freeThreads`.
class ScriptInterface
{
public:
    virtual ~ScriptInterface();

    // One time step of dt seconds; `alone` leaves the main script's threads out.
    virtual int run(float dt, bool alone) = 0;
    // Makes the function of the unit named functionName run as a coroutine from the next run().
    virtual void call(const QString& functionName, int* parameters, int nbParameters) = 0;
    // Runs the function of the unit named functionName at once, to completion.
    virtual int execute(const QString& functionName, int* parameters, int nbParameters) = 0;
    // A new or recycled thread of the main script, not running; null when none can be made.
    virtual ScriptInterface* fork() = 0;
    virtual ScriptInterface* fork(const QString& functionName, int* parameters,
                                  int nbParameters) = 0;
    virtual void dumpDebugInfo();

    // On the main script, reached from any thread through `caller`.
    void addThread(ScriptInterface* thread);
    void removeThread(ScriptInterface* thread);
    // Running threads stay in order; stopped ones go to the back of `freeThreads`.
    void cleanThreads();
    // The front of `freeThreads`, its state reset and put back among the live threads; null
    // when none is free.
    ScriptInterface* getFreeThread();
    // Stops the main script and every live thread whose mask shares a bit with `signal`.
    void kill(int signal);

    // On this object.
    void destroyThreads();
    void sleep(float seconds);
    void wait();
    void setSignalMask(int mask);
    void stopThread();
    void init();

    int startTime = 0;
    bool running = false;
    float sleepTime = 0.0f;
    bool sleeping = false;
    bool waiting = false;
    int signalMask = 0;
    ScriptInterface* caller = nullptr;
    std::vector<ScriptInterface*> threads;
    std::deque<ScriptInterface*> freeThreads;

protected:
    ScriptInterface* mainScript();
    // cleanThreads(), when a thread may have stopped since it last ran: a start then costs no
    // walk over the live threads.
    void cleanStoppedThreads();
    // (Main script) a thread may have stopped since cleanThreads() last ran; the thread fork()
    // gave last, which stays among the live threads, stopped, until it is started.
    bool threadMayHaveStopped = false;
    ScriptInterface* lastForked = nullptr;
    // One pass of the main script over its threads: each live thread as the pass began, from
    // the last to the first, then cleanThreads().
    void runThreads(float dt);

    // True while run() has this thread's coroutine resumed. A signal leaves such a thread to
    // the end of its own step (which decides whether it goes on), so it is never recycled
    // while it runs.
    bool resuming = false;
    // The main script counts its passes over the threads; a thread started during a pass
    // first runs in the next one.
    int pass = 0;
    int startedInPass = -1;
};

// Milliseconds since midnight.
int timeOfDay();

} // namespace ORVA
