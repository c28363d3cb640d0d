// Audio hit path figures. Prints:
//  - the hit detector's cost per sample on 8 channels (no server needed);
//  - hit-to-MIDI latency on JACK in frames, from a hit's peak at the
//    program's input to its note's arrival at a MIDI receiver (stamped in
//    the receiver's process callback: cycle start + event offset), for 400
//    real trigger hits (exponential tails, some ringing, a crossing second
//    pad) per tail time constant of 2, 5, 10, 20 and 50 ms, with the peaks
//    spread over the whole period; notes paired with hits by note number and
//    frame, lost and doubled counted (needs a JACK server: run under
//    scripts/with-test-services.sh).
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
#include "LatencyMatch.h"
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

        if (!probe.WaitConnected(false, 0, seconds(2))) return 1;
        const double period = generator->Period(), rate = generator->SampleRate();
        const double goal = HitDetector::HIT_SCAN_SAMPLES + 1 + 2 * period;
        const int hits = 400;
        bool met = true;
        for (double decayMs : {2.0, 5.0, 10.0, 20.0, 50.0}) {
            const double decay = decayMs * rate / 1000.0;
            // Each pad is hit again once its mask has let go of a hit a third
            // as loud; the pads take turns, and an odd step moves the peaks
            // over the whole period.
            const int64_t samePad = int64_t(3 * decay) + 1200;
            std::vector<Burst> bursts;
            for (int k = 0; k < hits; ++k) {
                Burst b{k % 2, 0.3f + 0.6f * float((k * 37) % 100) / 100.0f,
                        int64_t(k) * (samePad / 2) + (int64_t(k) * 97) % int64_t(period), decay};
                b.ringCycleFrames = k % 3 == 0 ? rate / 230.0 : 0.0;
                b.crossShare = 0.15f;
                bursts.push_back(b);
            }
            probe.ClearReceived(0);
            generator->Play(bursts);
            while (!generator->Done()) std::this_thread::sleep_for(milliseconds(10));
            probe.WaitFor(0, 2 * hits, seconds(3));
            const auto got = probe.CollectFor(0, milliseconds(200));
            std::vector<Stamped> arrived, sent;
            for (const auto& m : got)
                if (m.bytes.size() == 3 && m.bytes[2] != 0)
                    arrived.push_back({m.bytes[1], m.frame});
            const auto peaks = generator->PeakFrames();
            for (size_t k = 0; k < peaks.size(); ++k)
                sent.push_back({36 + bursts[k].channel, peaks[k]});
            const LatencyFigures figures = MatchByNote(sent, arrived);
            char label[32];
            std::snprintf(label, sizeof label, "tail %2.0f ms", decayMs);
            figures.Print(label, rate);
            met = met && figures.Percentile(0.99) <= goal && figures.lost == 0 &&
                  figures.doubled == 0;
        }
        std::printf(
            "JACK hit-to-MIDI (period %.0f at %.0f Hz), frames from the hit's peak; goal "
            "p99 <= %.0f, none lost, none doubled: %s\n",
            period, rate, goal, met ? "met" : "missed");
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
