#include "playback/PlaybackThread.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <cerrno>

namespace {

constexpr long NS_PER_MS = 1000000;
constexpr long NS_PER_S = 1000000000;

timespec Normalised(timespec t) {
    while (t.tv_nsec >= NS_PER_S) {
        t.tv_sec += 1;
        t.tv_nsec -= NS_PER_S;
    }
    return t;
}

// The next whole millisecond of the monotonic clock: the moment the players'
// millisecond clocks move on, so an event due then is sent right then.
timespec NextMillisecond() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Normalised({now.tv_sec, (now.tv_nsec / NS_PER_MS + 1) * NS_PER_MS});
}

bool Earlier(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Above the GUI and the other threads of the program where the system allows
// it (as the JACK server's own threads are); where it does not, the thread
// keeps the ordinary priority.
void AskForTimelyScheduling() {
    sched_param param{};
    param.sched_priority = 5;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

}  // namespace

PlaybackThread::PlaybackThread(Pass passToRun) : pass(std::move(passToRun)) {
    sem_init(&wake, 0, 0);
    thread = std::thread([this] { Run(); });
}

PlaybackThread::~PlaybackThread() {
    Stop();
    sem_destroy(&wake);
}

void PlaybackThread::Wake() {
    sem_post(&wake);
}

void PlaybackThread::Stop() {
    if (!thread.joinable()) return;
    stopping = true;
    sem_post(&wake);
    thread.join();
}

void PlaybackThread::PassAgainIn(double ms) {
    // A wait longer than a second is taken a second at a time.
    const double wait = ms < 0.0 ? 0.0 : ms > 1000.0 ? 1000.0 : ms;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const timespec at = Normalised({now.tv_sec, now.tv_nsec + static_cast<long>(wait * NS_PER_MS)});
    if (!deadlineSet || Earlier(at, deadline)) deadline = at;
    deadlineSet = true;
}

void PlaybackThread::Run() {
    AskForTimelyScheduling();
    bool playing = false;
    while (!stopping.load()) {
        if (playing || deadlineSet) {
            // Until the next millisecond or the pass's own moment, or earlier
            // for something new.
            timespec next = deadlineSet ? deadline : NextMillisecond();
            if (playing && deadlineSet && Earlier(NextMillisecond(), next))
                next = NextMillisecond();
            deadlineSet = false;
            while (sem_clockwait(&wake, CLOCK_MONOTONIC, &next) != 0 && errno == EINTR) {
            }
        } else {
            while (sem_wait(&wake) != 0 && errno == EINTR) {
            }
        }
        // Wakes that came together need one pass only.
        while (sem_trywait(&wake) == 0) {
        }
        if (stopping.load()) break;
        playing = pass();
        passes.fetch_add(1);
    }
}
