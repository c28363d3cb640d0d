#include "engine/LearnThread.h"

#include "engine/Process.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

int64_t WallSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

// The learns in progress. A learn's callback stays here until the learn ends
// or is cancelled; it is called with the mutex held, so that Cancel waits for
// a callback that is running.
struct Learns {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, LearnThread::Callback> callbacks;
    int nextId = 1;
    int running = 0;
    std::atomic<LearnThread::SecondsClock> clock{&WallSeconds};
};

Learns& TheLearns() {
    static Learns learns;
    return learns;
}

int64_t NowSeconds() {
    return TheLearns().clock.load()();
}

// How long to sleep at most before the wall clock turns to the next second.
std::chrono::milliseconds UntilNextSecond() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    return milliseconds(1000 - now.count() % 1000 + 1);
}

void Entry(int learnId, int64_t start) {
    Learns& learns = TheLearns();
    std::unique_lock<std::mutex> lock(learns.mutex);
    for (;;) {
        if (Process::learnedInputId != 0 || learns.callbacks.count(learnId) == 0) break;
        if (!Process::learnHold && NowSeconds() - start >= LearnThread::TIME_OUT_SECONDS) break;
        learns.changed.wait_for(lock, UntilNextSecond());
    }
    lock.unlock();

    LearnEvent event;
    event.learnId = learnId;
    {
        std::lock_guard<std::mutex> hold(Process::engineLock);
        event.inputId = Process::learnedInputId;
        event.text = Process::learnedText;
    }

    lock.lock();
    auto callback = learns.callbacks.find(learnId);
    if (callback != learns.callbacks.end()) {
        // A learn that another one ended already has nothing to report.
        const bool report = Process::learning.exchange(false);
        if (report && callback->second) callback->second(event);
        learns.callbacks.erase(callback);
    }
    --learns.running;
    learns.changed.notify_all();
}

}  // namespace

int LearnThread::Start(int trackType, Callback onEnd) {
    // The engine takes the learn mutex (Notify) with its lock held: never the
    // other way round.
    {
        std::lock_guard<std::mutex> hold(Process::engineLock);
        Process::learnTrackType = trackType;
        Process::learnedInputId = 0;
        Process::learnedText = LearnedText();
        Process::learning = true;
    }
    Learns& learns = TheLearns();
    std::lock_guard<std::mutex> lock(learns.mutex);
    const int learnId = learns.nextId++;
    learns.callbacks[learnId] = std::move(onEnd);
    try {
        // The time-out counts from the button press, not from when the
        // thread first runs.
        std::thread(Entry, learnId, NowSeconds()).detach();
    } catch (const std::system_error&) {
        learns.callbacks.erase(learnId);
        Process::learning = false;
        return 0;
    }
    ++learns.running;
    return learnId;
}

void LearnThread::Cancel(int learnId) {
    Learns& learns = TheLearns();
    std::lock_guard<std::mutex> lock(learns.mutex);
    if (learns.callbacks.erase(learnId) == 0) return;
    Process::learning = false;
    learns.changed.notify_all();
}

void LearnThread::Notify() {
    Learns& learns = TheLearns();
    // Taking the mutex once orders this wake-up after a waiter's last look
    // at the learn state, so that no wake-up is lost.
    { std::lock_guard<std::mutex> lock(learns.mutex); }
    learns.changed.notify_all();
}

void LearnThread::StopAll() {
    Learns& learns = TheLearns();
    std::unique_lock<std::mutex> lock(learns.mutex);
    if (!learns.callbacks.empty()) Process::learning = false;
    learns.callbacks.clear();
    learns.changed.notify_all();
    learns.changed.wait(lock, [&] { return learns.running == 0; });
}

int LearnThread::Running() {
    Learns& learns = TheLearns();
    std::lock_guard<std::mutex> lock(learns.mutex);
    return learns.running;
}

void LearnThread::SetClock(SecondsClock clock) {
    TheLearns().clock = clock != nullptr ? clock : &WallSeconds;
}
