// How long adding and deleting a track keeps the engine lock, which every
// audio and MIDI hit waits for: deleting track 1 of a full 100-track kit (every
// later track moves down one place) and adding the 100th track. A second
// thread takes the engine lock over and over while the store works and notes
// how long it had to wait; the longest such wait is the longest hold. The time
// of the whole store call is the benchmark's time.

#include "BenchSupport.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration span) {
    return std::chrono::duration<double, std::micro>(span).count();
}

// Takes the engine lock again and again on a thread of its own, like a
// stream of hits, and keeps the longest wait that began while it watched.
class LockProbe {
public:
    LockProbe() : thread([this] { Run(); }) {}
    ~LockProbe() {
        stop = true;
        thread.join();
    }
    LockProbe(const LockProbe&) = delete;
    LockProbe& operator=(const LockProbe&) = delete;

    // Runs op while watching; returns the longest wait for the lock, in µs.
    template <typename Op>
    double LongestWaitDuring(Op op) {
        longestWait = 0.0;
        watching = true;
        op();
        watching = false;
        // A wait that began inside op is counted once its round has ended.
        const long round = rounds.load();
        while (rounds.load() < round + 2) std::this_thread::yield();
        return longestWait.load();
    }

private:
    void Run() {
        while (!stop) {
            const bool watched = watching.load();
            const Clock::time_point asked = Clock::now();
            // Only a lock found taken counts: a free one costs no wait, and a
            // probe thread preempted on a busy machine must not look like a hold.
            if (Process::engineLock.try_lock()) {
                Process::engineLock.unlock();
            } else {
                Process::engineLock.lock();
                const Clock::time_point got = Clock::now();
                Process::engineLock.unlock();
                const double waited = Microseconds(got - asked);
                if (watched && waited > longestWait.load()) longestWait = waited;
            }
            ++rounds;
            // Room for the store to take the lock between two rounds.
            const Clock::time_point pause = Clock::now() + std::chrono::nanoseconds(300);
            while (Clock::now() < pause) {
            }
        }
    }

    std::atomic<bool> stop{false};
    std::atomic<bool> watching{false};
    std::atomic<double> longestWait{0.0};
    std::atomic<long> rounds{0};
    std::thread thread;
};

std::unique_ptr<TrackStore> KitOf(int tracks) {
    auto store = std::make_unique<TrackStore>();
    store->SetOptionDefaults();
    for (int track = 0; track < tracks; ++track) store->AddTriggerTrack();
    return store;
}

// Times one store operation per iteration; prepare() runs untimed first.
template <typename Prepare, typename Operation>
void TimeStoreOperation(benchmark::State& state, TrackStore& store, Prepare prepare,
                        Operation operation) {
    LockProbe probe;
    double longestHold = 0.0;
    double totalHold = 0.0;
    for (auto _ : state) {
        prepare(store);
        Clock::duration took{};
        const double hold = probe.LongestWaitDuring([&] {
            const Clock::time_point start = Clock::now();
            operation(store);
            took = Clock::now() - start;
        });
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        longestHold = std::max(longestHold, hold);
        totalHold += hold;
    }
    state.counters["longest_lock_wait_us"] = longestHold;
    state.counters["mean_lock_wait_us"] =
        totalHold / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_DeleteTrackOneOfHundred(benchmark::State& state) {
    NoOutput output;
    BenchEngine engine(KitOf(TrackStore::MAX_TRACKS), output);
    TrackStore& kit = *Process::trackStore;
    TimeStoreOperation(
        state, kit,
        [](TrackStore& s) {
            while (s.trackCount < TrackStore::MAX_TRACKS) s.AddTriggerTrack();
        },
        [](TrackStore& s) { s.DeleteTrack(1, false); });
}

void BM_AddHundredthTrack(benchmark::State& state) {
    NoOutput output;
    BenchEngine engine(KitOf(TrackStore::MAX_TRACKS - 1), output);
    TrackStore& kit = *Process::trackStore;
    TimeStoreOperation(
        state, kit,
        [](TrackStore& s) {
            while (s.trackCount >= TrackStore::MAX_TRACKS) s.DeleteTrack(s.trackCount, false);
        },
        [](TrackStore& s) { s.AddTriggerTrack(); });
}

}  // namespace

BENCHMARK(BM_DeleteTrackOneOfHundred)->UseManualTime()->Iterations(300);
BENCHMARK(BM_AddHundredthTrack)->UseManualTime()->Iterations(300);
