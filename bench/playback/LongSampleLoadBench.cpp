// Loading one long sample at a low rate: a mono 1000 Hz wave of 5.5 M frames
// becomes about 2.6e8 values at 48 kHz. Prints the time the load takes, how
// often and after how long a gap at most the loading thread was free to turn
// its event loop, and the peak resident memory of the process.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "SoundFiles.h"
#include "playback/SamplePlayer.h"

int main() {
    constexpr int FILE_RATE = 1000;
    constexpr int OUTPUT_RATE = 48000;
    constexpr int FRAMES = 5500000;
    TempFolder folder("bench");
    const std::string path = folder / "long-low-rate.wav";
    if (!WriteWave(path, FILE_RATE, 1, SineFrames(FRAMES, 1, 40.0))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    rusage before{};
    getrusage(RUSAGE_SELF, &before);

    using Clock = std::chrono::steady_clock;
    SamplePlayer bank(nullptr, OUTPUT_RATE);
    // Stands in for the GUI's event loop: how often, and after how long a
    // gap at most, the loading thread could have turned it.
    int turns = 0;
    double longestGap = 0;
    const auto start = Clock::now();
    auto lastTurn = start;
    bank.SetLoadWait([&] {
        const auto now = Clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double>(now - lastTurn).count());
        lastTurn = now;
        ++turns;
        return true;
    });
    const int index = bank.Load(path, -1);
    const auto end = Clock::now();
    longestGap = std::max(longestGap, std::chrono::duration<double>(end - lastTurn).count());
    const double seconds = std::chrono::duration<double>(end - start).count();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);

    const auto record = bank.Record(index);
    std::printf("load of %d frames at %d Hz to %d Hz: index %d, %lld values\n", FRAMES, FILE_RATE,
                OUTPUT_RATE, index,
                record ? static_cast<long long>(record->data.size()) : 0LL);
    std::printf("loading thread free %d times, longest gap %.3f s\n", turns, longestGap);
    std::printf("time %.1f s, peak RSS %.2f GB (%.2f GB before the load)\n", seconds,
                after.ru_maxrss / 1048576.0, before.ru_maxrss / 1048576.0);
    return 0;
}
