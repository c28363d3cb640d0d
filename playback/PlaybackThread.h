#pragma once
// The clock that sequence playback keeps time by: a thread of its own that
// runs a pass on every millisecond of the monotonic clock (the clock of the
// engine, the audio layer and the JACK server), so that what falls due is
// sent then, however busy the GUI thread is. Idle while nothing plays: a pass
// that reports nothing left to play puts it to sleep until Wake(), or until
// the moment it asked for with PassAgainIn (a waiting multi-zone group).
//
// The pass sends what is due itself, through the engine's send path; the
// thread holds no lock while it runs.

#include <semaphore.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class PlaybackThread {
public:
    // One pass: sends everything due; true while anything is still playing
    // (the thread then passes again on the next millisecond).
    using Pass = std::function<bool()>;

    explicit PlaybackThread(Pass pass);  // starts the thread
    ~PlaybackThread();                   // Stop()
    PlaybackThread(const PlaybackThread&) = delete;
    PlaybackThread& operator=(const PlaybackThread&) = delete;

    // Something new to play: a pass runs at once. Safe on any thread, also
    // under the engine lock (it neither allocates nor waits).
    void Wake();
    // Ends the thread; no pass runs once it returns. Not from the pass.
    void Stop();
    // From the pass only: the next pass runs `ms` milliseconds from now at
    // the latest (earlier when it plays or is woken).
    void PassAgainIn(double ms);

    // Passes run so far (tests).
    uint64_t Passes() const { return passes.load(); }

private:
    void Run();

    Pass pass;
    sem_t wake;
    std::atomic<bool> stopping{false};
    std::atomic<uint64_t> passes{0};
    bool deadlineSet = false;  // the pass's own thread only
    timespec deadline{};
    std::thread thread;
};
