// Xruns while the sample bank loads a large file during playback, on a JACK
// server (run under scripts/with-test-services.sh). Twenty voices play (ten
// from memory, ten streaming from disk) while a two-minute stereo file at
// 44.1 kHz is loaded and converted three times. Prints the server's xruns,
// the bank's stream underruns and the longest mixer call.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "JackAudioRecorder.h"
#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "devices/AudioDevices.h"
#include "devices/AudioLayerUi.h"
#include "engine/MessageService.h"
#include "engine/TrackStore.h"
#include "playback/SamplePlayer.h"

namespace {

// No windows; the audio layer's errors go to the error stream.
struct QuietUi : AudioLayerUi, MessageService {
    void ShowDetectionWindow(const std::string&) override {}
    void DetectionEnded() override {}
    void Show(const std::string&, const std::string& text, int) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    bool Ask(const std::string&, const std::string&, int) override { return false; }
};

// The bank behind a stopwatch: the longest mixer call, in microseconds.
class TimedMixer : public AudioMixer {
public:
    explicit TimedMixer(SamplePlayer& b) : bank(b) {}
    void Mix(float* out, unsigned long frames, int rate, int channels) override {
        const auto start = std::chrono::steady_clock::now();
        bank.Mix(out, frames, rate, channels);
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        if (us > longest.load()) longest = us;
        ++calls;
    }
    void ReloadSamples(int rate) override { bank.ReloadForOutputRate(rate); }
    SamplePlayer& bank;
    std::atomic<int64_t> longest{0};
    std::atomic<int64_t> calls{0};
};

}  // namespace

int main() {
    const std::string pid = std::to_string(getpid());
    TempFolder folder;
    MessageRecorder messages;
    const std::string voice = folder / "voice.wav";
    const std::string large = folder / "large.wav";
    WriteWave(voice, 48000, 2, SineFrames(48000 * 30, 2, 109.0));
    WriteWave(large, 44100, 2, SineFrames(44100 * 120, 2, 100.0));

    JackAudioRecorder recorder("kv-xruns-" + pid);
    TrackStore store;
    QuietUi ui;
    SamplePlayer bank(&messages, 48000);
    TimedMixer mixer(bank);
    AudioDevices audio(&store, ui, ui, nullptr, "kv-bench-" + pid);
    audio.SetOutputStartWait(0);
    audio.SetMixer(&mixer);
    AudioDevices::outputSampleRate = 48000;
    audio.LoadOutputApi("JACK Audio Connection Kit");
    audio.SetOutputs({"system"});
    audio.StartStreams();

    const std::string inMemory = folder / "memory.wav";
    WriteWave(inMemory, 48000, 2, SineFrames(48000 * 30, 2, 97.0));
    bank.Load(inMemory, -1);
    bank.Load(voice, 4800);
    for (int i = 0; i < 10; ++i) {
        bank.Play(inMemory, i * 960, true);
        bank.Play(voice, i * 960, true);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int xrunsBefore = recorder.Xruns();
    double loadMs = 0;
    const auto loadsStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        bank.Load(large, -1);
        loadMs = std::max(loadMs, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count());
    }
    const auto loadsTime = std::chrono::steady_clock::now() - loadsStart;
    const int xrunsLoading = recorder.Xruns() - xrunsBefore;
    // The same time of playback without loading, for the machine's own xruns.
    std::this_thread::sleep_for(loadsTime);
    const int xrunsQuiet = recorder.Xruns() - xrunsBefore - xrunsLoading;
    const int voicesLeft = bank.ActiveVoices();
    audio.StopStreams();
    std::printf("large file: 120 s stereo 44.1 kHz, converted to 48 kHz; longest load %.0f ms\n",
                loadMs);
    std::printf("voices playing during the loads: %d (10 from memory, 10 streamed)\n", voicesLeft);
    std::printf("JACK xruns during the loads: %d; during as long a time without loads: %d\n",
                xrunsLoading, xrunsQuiet);
    std::printf("stream underruns: %lld\n", static_cast<long long>(bank.StreamUnderruns()));
    std::printf("mixer calls: %lld, longest mixer call: %lld us (buffer of 256 frames = 5333 us)\n",
                static_cast<long long>(mixer.calls.load()),
                static_cast<long long>(mixer.longest.load()));
    return 0;
}
