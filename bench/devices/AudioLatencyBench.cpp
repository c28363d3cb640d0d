// Audio hit path figures. Prints:
//  - the hit detector's cost per sample on 8 channels (no server needed);
//  - hit-to-MIDI latency on JACK in frames, from a burst's last rise at the
//    program's input to its note's arrival at a MIDI receiver, over 200 hits
//    (needs a JACK server: run under scripts/with-test-services.sh).
#include <jack/jack.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "AudioBurstGenerator.h"
#include "JackMidiProbe.h"
#include "devices/AudioDevices.h"
#include "devices/AudioLayerUi.h"
#include "devices/HitDetector.h"
#include "devices/HitOutlet.h"
#include "devices/MidiDevices.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

namespace {

using namespace std::chrono;

class CountingOutlet : public HitOutlet {
public:
    float ZoneHitLevel(int, float peak) override { return 5.0f * peak; }
    void SendHit(const std::string&, int, std::vector<unsigned char>&) override { ++hits; }
    long hits = 0;
};

class QuietUi : public AudioLayerUi {
public:
    void ShowError(const std::string& text) override {
        std::fprintf(stderr, "Error: %s\n", text.c_str());
    }
    void ShowDetectionWindow(const std::string&) override {}
    void DetectionEnded() override { ended = true; }
    std::atomic<bool> ended{false};
};

void DetectorCost() {
    const int channels = 8, block = 256;
    const long frames = 48000L * 10;
    std::vector<std::vector<float>> signal(channels, std::vector<float>(frames));
    unsigned seed = 12345;
    for (int ch = 0; ch < channels; ++ch)
        for (long i = 0; i < frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            signal[ch][i] = 0.004f * (float(seed >> 8) / float(1 << 24) - 0.5f);  // idle-pad noise
            const long phase = (i + ch * 701) % 4800;  // a hit every 100 ms
            if (phase < 300)
                signal[ch][i] += (phase % 2 ? -1.0f : 1.0f) * 0.7f * float(300 - phase) / 300.0f;
        }
    CountingOutlet outlet;
    HitDetector detector(0, "bench", channels, &outlet);
    std::vector<const float*> ptr(channels);
    const int rounds = 5;
    const auto start = steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        for (long pos = 0; pos + block <= frames; pos += block) {
            for (int ch = 0; ch < channels; ++ch) ptr[ch] = signal[ch].data() + pos;
            detector.Run(ptr.data(), block, false);
        }
    const double ns = double(duration_cast<nanoseconds>(steady_clock::now() - start).count());
    const double samples = double(rounds) * double(frames / block * block) * channels;
    std::printf(
        "detector, 8 channels, blocks of %d: %.2f ns per sample, %.1f ns per 8-channel frame, "
        "%.1f%% of real time at 48 kHz (%ld hits)\n",
        block, ns / samples, ns / samples * channels,
        100.0 * (ns / samples * channels) / (1e9 / 48000.0), outlet.hits);
}

int64_t Percentile(std::vector<int64_t> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

int JackLatency() {
    const std::string pid = std::to_string(getpid());
    std::unique_ptr<AudioBurstGenerator> generator;
    try {
        generator = std::make_unique<AudioBurstGenerator>("kvb-pads-" + pid, 2);
    } catch (const std::exception&) {
        std::printf("JACK latency: no JACK server (run under scripts/with-test-services.sh)\n");
        return 0;
    }
    JackMidiProbe probe("kvb-notes-" + pid, {}, {"in"});
    TrackStore store;
    setenv("KORVADIN_MIDI_API", "jack", 1);
    MidiDevices midi(&store);
    midi.SetOutputs({probe.ReceiverName(0)});
    if (!midi.IsOutputOpen(0)) return 1;
    store.SetMidiDevices(&midi);
    Process::SetTrackStore(&store);
    Process::StartClock();
    Process::ready = true;
    QuietUi ui;
    {
        AudioDevices audio(&store, ui, nullptr, "kvb-audio-" + pid);
        audio.inputSampleRate = int(generator->SampleRate());
        audio.LoadInputApi(AudioBurstGenerator::HOST_API);
        audio.SetInputs({generator->Name()});
        if (audio.inputStreams.empty() || audio.inputStreams[0].stream == nullptr) return 1;
        const int device = audio.inputStreams[0].parameters.device;
        for (int ch = 0; ch < 2; ++ch) {
            store.AddTriggerTrack();
            store.tracks[ch + 1].inputId[0] = INPUT_ID_AUDIO + device * INPUT_ID_DEVICE_STEP + ch;
        }
        audio.StartStreams();
        while (!ui.ended) std::this_thread::sleep_for(milliseconds(10));

        const int hits = 200;
        std::vector<Burst> bursts;
        for (int k = 0; k < hits; ++k)  // odd spacings so the peaks fall all over the period
            bursts.push_back({k % 2, 0.3f + 0.003f * float(k), int64_t(k) * 1613});
        generator->Play(bursts);
        while (!generator->Done()) std::this_thread::sleep_for(milliseconds(10));
        probe.WaitFor(0, 2 * hits, seconds(3));
        const auto got = probe.CollectFor(0, milliseconds(200));
        std::vector<int64_t> arrivals;
        for (const auto& m : got)
            if (m.bytes.size() == 3 && m.bytes[2] != 0)
                arrivals.push_back(generator->FrameAt(m.timeNs));
        const auto peaks = generator->PeakFrames();
        if (arrivals.size() != peaks.size()) {
            std::printf("JACK latency: %zu notes for %zu hits\n", arrivals.size(), peaks.size());
            return 1;
        }
        std::vector<int64_t> latency;
        for (size_t k = 0; k < peaks.size(); ++k) latency.push_back(arrivals[k] - peaks[k]);
        const double period = generator->Period(), rate = generator->SampleRate();
        const int64_t p50 = Percentile(latency, 0.5), p99 = Percentile(latency, 0.99),
                      max = *std::max_element(latency.begin(), latency.end());
        const double goal = HitDetector::HIT_SCAN_SAMPLES + 1 + 2 * period;
        std::printf(
            "JACK hit-to-MIDI latency over %d hits (period %.0f at %.0f Hz), frames from the "
            "burst's last rise: p50 %lld, p99 %lld, max %lld (%.2f / %.2f / %.2f ms); goal p99 <= "
            "%.0f: %s\n",
            hits, period, rate, (long long)p50, (long long)p99, (long long)max, p50 / rate * 1e3,
            p99 / rate * 1e3, max / rate * 1e3, goal, p99 <= goal ? "met" : "missed");
    }
    Process::ready = false;
    Process::SetTrackStore(nullptr);
    return 0;
}

}  // namespace

int main() {
    DetectorCost();
    return JackLatency();
}
