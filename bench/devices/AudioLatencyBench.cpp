// Audio hit path figures. Prints the machine's load (/proc/loadavg), then:
//  - the hit detector's cost per sample on 8 channels (no server needed);
//  - notes lost and extra, by the detector alone (no server needed), for
//    pads with a real input's hiss from before the floors are learned and
//    for 16th notes at 180 bpm with accents on 50 ms tails;
//  - hit-to-MIDI latency on JACK in frames, from a hit's peak at the
//    program's input to its note's arrival at a MIDI receiver (stamped in
//    the receiver's process callback: cycle start + event offset), for 400
//    real trigger hits (exponential tails, some ringing, a crossing second
//    pad) per tail time constant of 2, 5, 10, 20 and 50 ms, with the peaks
//    spread over the whole period; notes paired with hits by note number and
//    frame, lost and doubled counted (needs a JACK server: run under
//    scripts/with-test-services.sh);
//  - the same through JACK for the accented 16ths, for a two-zone pad (head
//    and rim on two inputs, rim at 0.2 to 1.0 of the head: positions right
//    and latency of the resolved note) and for pads with hiss;
//  - pads taking turns loud and soft every 150 and 120 ms in a white hiss of
//    +-0.01 (by the detector alone and through JACK).
#include <jack/jack.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "AudioBurstGenerator.h"
#include "JackMidiProbe.h"
#include "LatencyMatch.h"
#include "TriggerShape.h"
#include "devices/AudioDevices.h"
#include "devices/AudioLayerUi.h"
#include "devices/HitDetector.h"
#include "devices/HitOutlet.h"
#include "devices/MidiDevices.h"
#include "engine/MessageService.h"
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

// No windows; the audio layer's errors go to the error stream.
class QuietUi : public AudioLayerUi, public MessageService {
public:
    void ShowDetectionWindow(const std::string&) override {}
    void DetectionEnded() override { ended = true; }
    void Show(const std::string&, const std::string& text, int) override {
        std::fprintf(stderr, "Error: %s\n", text.c_str());
    }
    bool Ask(const std::string&, const std::string&, int) override { return false; }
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

// ---- series shaped like real playing -------------------------------------

constexpr double RATE = 48000.0;
constexpr int64_t LEARN_FRAMES = int64_t(RATE * 3.5);  // the floors' learning

// 16th notes at 180 bpm on pad 0, an accent (0.8 to 1.0) on each beat and
// three soft notes (from `soft` up) after it, a little early or late, on
// 50 ms tails.
std::vector<Burst> AccentedSixteenths(float soft, double ringHz, int notes = 384) {
    const int64_t sixteenth = int64_t(RATE * 60 / 180 / 4);
    std::vector<Burst> bursts;
    for (int k = 0; k < notes; ++k) {
        const float peak =
            k % 4 == 0 ? 0.8f + 0.05f * float(k / 4 % 5) : soft + 0.03f * float((k * 7) % 7);
        Burst b{0, peak, k * sixteenth + (k * 53) % 161, 50 * RATE / 1000};
        b.ringCycleFrames = ringHz > 0 ? RATE / ringHz : 0.0;
        bursts.push_back(b);
    }
    return bursts;
}

// Two pads taking turns; an odd step moves the peaks over the whole period.
// Crossing: each pad is hit again once its mask has let go of a hit a third
// as loud, every third tail rings and each pad hears a copy of the other
// (peaks 0.3 to 0.9). Otherwise each hit comes after the other pad's tail,
// soft and loud (peaks 0.1 to 1.0).
std::vector<Burst> TwoPadHits(double decayMs, int hits, int64_t period, bool crossing) {
    const double decay = decayMs * RATE / 1000;
    const int64_t step = crossing ? (int64_t(3 * decay) + 1200) / 2 : int64_t(4 * decay) + 1000;
    std::vector<Burst> bursts;
    for (int k = 0; k < hits; ++k) {
        const float share = float((k * 37) % 100) / 100.0f;
        Burst b{k % 2, crossing ? 0.3f + 0.6f * share : 0.1f + 0.9f * share,
                int64_t(k) * step + (int64_t(k) * 97) % period, decay};
        b.ringCycleFrames = crossing && k % 3 == 0 ? RATE / 230.0 : 0.0;
        b.crossShare = crossing ? 0.15f : 0.0f;
        bursts.push_back(b);
    }
    return bursts;
}

// Pads taking turns: every so many ms, on tails of so many ms.
constexpr std::pair<int, double> TURNS[] = {{150, 10.0}, {120, 10.0}, {120, 8.0}};

// The drummer moves between two pads every `turnMs`, loud and soft (peaks
// 0.1 to 1.0), on tails of `tailMs`, a little early or late.
std::vector<Burst> PadsTakingTurns(int turnMs, double tailMs, int hits) {
    const float peaks[] = {0.9f, 0.2f, 0.6f, 0.1f, 1.0f, 0.35f, 0.5f, 0.15f};
    const int64_t turn = int64_t(RATE) * turnMs / 1000;
    std::vector<Burst> bursts;
    for (int k = 0; k < hits; ++k)
        bursts.push_back({k % 2, peaks[k % 8], k * turn + (k * 53) % 161, tailMs * RATE / 1000});
    return bursts;
}

// The series as the card hears it, `lead` frames after the start, with
// `hiss` (of `draws` uniform draws) on every channel from the first frame.
std::vector<std::vector<float>> Render(const std::vector<Burst>& bursts, int channels, int64_t lead,
                                       float hiss, int draws = InputNoise::PREAMP_DRAWS) {
    int64_t frames = lead;
    for (const Burst& b : bursts)
        frames = std::max<int64_t>(frames, lead + b.offset + int64_t(12 * b.decayFrames) + 2000);
    std::vector<std::vector<float>> signal(channels, std::vector<float>(frames, 0.0f));
    for (const Burst& b : bursts) {
        const TriggerShape shape{b.peak, b.decayFrames, b.ringCycleFrames};
        const TriggerShape copy{b.peak * b.crossShare, b.decayFrames, b.ringCycleFrames};
        for (int64_t i = 0; i < shape.Length(); ++i) {
            const int64_t at = lead + b.offset + i;
            if (at < frames) signal[b.channel][at] += shape.At(i);
            const int64_t copyAt = at + AudioBurstGenerator::CROSS_DELAY;
            if (b.crossShare > 0.0f && channels == 2 && copyAt < frames)
                signal[1 - b.channel][copyAt] += copy.At(i);
        }
    }
    for (int ch = 0; ch < channels; ++ch) {
        InputNoise noise{hiss, 17u + 31u * uint32_t(ch), draws};
        if (hiss > 0.0f)
            for (float& x : signal[ch]) x += noise.Next();
    }
    return signal;
}

class ReportingOutlet : public HitOutlet {
public:
    float ZoneHitLevel(int, float peak) override { return 5.0f * peak; }  // the default zone
    void SendHit(const std::string&, int, std::vector<unsigned char>& m) override {
        arrived.push_back({36 + m[1], frame});
    }
    std::vector<Stamped> arrived;
    int64_t frame = 0;
};

// Runs the detector over the series (blocks of 256, the floors learned over
// the first LEARN_FRAMES of hiss) and pairs its hits with the series.
LatencyFigures DetectorAlone(const std::vector<Burst>& bursts, float hiss,
                             int draws = InputNoise::PREAMP_DRAWS) {
    const auto signal = Render(bursts, 2, LEARN_FRAMES + 4800, hiss, draws);
    ReportingOutlet outlet;
    HitDetector detector(0, "bench", 2, &outlet);
    const int64_t frames = int64_t(signal[0].size()), block = 256;
    for (int64_t pos = 0; pos < frames; pos += block) {
        const float* ptr[] = {&signal[0][pos], &signal[1][pos]};
        outlet.frame = pos;
        detector.Run(ptr, unsigned(std::min(block, frames - pos)), pos < LEARN_FRAMES);
    }
    std::vector<Stamped> sent;
    for (const Burst& b : bursts)
        sent.push_back(
            {36 + b.channel, LEARN_FRAMES + 4800 + b.offset + TriggerShape::RISE_FRAMES - 1});
    return MatchByNote(sent, outlet.arrived);
}

void DetectorFigures() {
    std::printf(
        "detector alone, notes lost and extra (blocks of 256, floors learned over 3.5 s of the "
        "hiss):\n");
    for (double decayMs : {2.0, 5.0, 10.0, 20.0, 50.0}) {
        const LatencyFigures f = DetectorAlone(TwoPadHits(decayMs, 400, 256, true), 0.0f);
        std::printf(
            "  crossing pads of the JACK series, tail %2.0f ms: sent %zu  lost %zu  extra %zu\n",
            decayMs, f.sent, f.lost, f.doubled);
    }
    for (float hiss : {0.003f, 0.01f, 0.03f})
        for (double decayMs : {10.0, 50.0}) {
            const LatencyFigures f = DetectorAlone(TwoPadHits(decayMs, 400, 256, false), hiss);
            std::printf("  noisy pads, hiss %.3f, tail %2.0f ms: sent %zu  lost %zu  extra %zu\n",
                        hiss, decayMs, f.sent, f.lost, f.doubled);
        }
    for (auto [turnMs, tailMs] : TURNS) {
        const LatencyFigures f =
            DetectorAlone(PadsTakingTurns(turnMs, tailMs, 192), 0.01f, InputNoise::WHITE_DRAWS);
        std::printf(
            "  pads taking turns every %d ms, white hiss 0.010, tail %2.0f ms: sent %zu  lost %zu  "
            "extra %zu\n",
            turnMs, tailMs, f.sent, f.lost, f.doubled);
    }
    struct Sixteenths {
        const char* name;
        float soft;
        double ringHz;
        float hiss;
    };
    const Sixteenths runs[] = {{"soft from 0.06", 0.06f, 0, 0},
                               {"soft from 0.12", 0.12f, 0, 0},
                               {"soft from 0.20", 0.20f, 0, 0},
                               {"ringing, soft from 0.35", 0.35f, 300, 0},
                               {"soft from 0.12, hiss 0.005", 0.12f, 0, 0.005f}};
    for (const Sixteenths& r : runs) {
        const LatencyFigures f = DetectorAlone(AccentedSixteenths(r.soft, r.ringHz), r.hiss);
        std::printf(
            "  accented 16ths at 180 bpm, 50 ms tails, %-27s: sent %zu (soft %zu)  lost %zu  extra "
            "%zu\n",
            r.name, f.sent, f.sent * 3 / 4, f.lost, f.doubled);
    }
}

void PrintLoad(const char* when) {
    std::ifstream file("/proc/loadavg");
    std::string load;
    std::getline(file, load);
    std::printf("load %s: %s\n", when, load.c_str());
}

// Pairs the note-ons on the probe with the series' peaks.
LatencyFigures Match(const std::vector<ProbeMessage>& got, const std::vector<Burst>& bursts,
                     const std::vector<int64_t>& peaks) {
    std::vector<Stamped> arrived, sent;
    for (const auto& m : got)
        if (m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0x90 && m.bytes[2] != 0)
            arrived.push_back({m.bytes[1], m.frame});
    for (size_t k = 0; k < peaks.size(); ++k) sent.push_back({36 + bursts[k].channel, peaks[k]});
    return MatchByNote(sent, arrived);
}

std::vector<ProbeMessage> PlayAndCollect(AudioBurstGenerator& generator, JackMidiProbe& probe,
                                         const std::vector<Burst>& bursts, size_t expected) {
    probe.ClearReceived(0);
    generator.Play(bursts);
    while (!generator.Done()) std::this_thread::sleep_for(milliseconds(10));
    probe.WaitFor(0, expected, seconds(3));
    return probe.CollectFor(0, milliseconds(200));
}

// A pad with its head on input 1 and its rim on input 2 (one track of two
// zones sending its position): per rim share, how many strokes played with
// the position of that share, and the latency of the resolved note from the
// head's peak. A thread plays the engine window's idle resolver (every 1 ms),
// so a group that waits is still played, only late.
void TwoZonePad(AudioBurstGenerator& generator, JackMidiProbe& probe, TrackStore& store,
                int device) {
    auto setKit = [&](bool twoZones) {
        std::lock_guard<std::mutex> hold(Process::engineLock);
        TrackRecord& pad = store.tracks[1];
        pad.zoneCount = twoZones ? 2 : 1;
        pad.inputId[1] = twoZones ? INPUT_ID_AUDIO + device * INPUT_ID_DEVICE_STEP + 1 : 0;
        pad.ccOutput = twoZones;
        store.tracks[2].inputId[0] =
            twoZones ? 0 : INPUT_ID_AUDIO + device * INPUT_ID_DEVICE_STEP + 1;
    };
    setKit(true);
    std::atomic<bool> resolving{true};
    std::thread resolver([&] {
        while (resolving) {
            Process::OnIdle();
            std::this_thread::sleep_for(milliseconds(1));
        }
    });
    const double decay = 10 * RATE / 1000, period = generator.Period();
    const int strokes = 200;
    for (float share : {0.2f, 0.25f, 0.35f, 0.5f, 0.75f, 1.0f}) {
        std::vector<Burst> bursts;
        std::vector<int> want;
        for (int k = 0; k < strokes; ++k) {
            Burst b{0, 0.3f + 0.7f * float((k * 37) % 100) / 100.0f,
                    int64_t(k) * (int64_t(12 * decay) + 1500) + (int64_t(k) * 97) % int64_t(period),
                    decay};
            b.crossShare = share;
            bursts.push_back(b);
            const int head = HitDetector::Velocity(5.0f * b.peak, 0.0);
            const int rim = HitDetector::Velocity(float(5.0 * double(b.peak * share)), 0.0);
            want.push_back(head > rim ? (rim * 100 / head) * 127 / 100 : 127);
        }
        const auto got = PlayAndCollect(generator, probe, bursts, 2 * bursts.size());
        std::vector<int> positions;
        for (const auto& m : got)
            if (m.bytes.size() == 3 && m.bytes[0] == 0xB9) positions.push_back(m.bytes[2]);
        size_t right = 0;
        for (size_t k = 0; k < std::min(positions.size(), want.size()); ++k)
            right += positions[k] == want[k];
        char label[32];
        std::snprintf(label, sizeof label, "rim %.2f", share);
        Match(got, bursts, generator.PeakFrames()).Print(label, RATE);
        std::printf("           positions right %zu of %d (first stroke: want %d, got %d)\n", right,
                    strokes, want[0], positions.empty() ? -1 : positions[0]);
    }
    std::printf(
        "JACK two-zone pad (head and rim on inputs 1 and 2, 10 ms tails), frames from the head's "
        "peak\n");
    resolving = false;
    resolver.join();
    setKit(false);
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
    Process::SetMidiOutput(&midi);
    Process::SetTrackStore(&store);
    Process::StartClock();
    Process::ready = true;
    QuietUi ui;
    {
        AudioDevices audio(&store, ui, ui, nullptr, "kvb-audio-" + pid);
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
        // What the detector needs at the least: the scan, then the cycle
        // that carries the note out.
        const double scanAndPeriod = HitDetector::HIT_SCAN_SAMPLES + 1 + period;
        const int hits = 400;
        bool met = true, metScanAndPeriod = true;
        for (double decayMs : {2.0, 5.0, 10.0, 20.0, 50.0}) {
            // Each pad is hit again once its mask has let go of a hit a third
            // as loud; the pads take turns, and an odd step moves the peaks
            // over the whole period.
            const auto bursts = TwoPadHits(decayMs, hits, int64_t(period), true);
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
            const bool whole = figures.lost == 0 && figures.doubled == 0;
            met = met && figures.Percentile(0.99) <= goal && whole;
            metScanAndPeriod = metScanAndPeriod && figures.Percentile(0.99) <= scanAndPeriod && whole;
        }
        std::printf(
            "JACK hit-to-MIDI (period %.0f at %.0f Hz), frames from the hit's peak; goal "
            "p99 <= %.0f, none lost, none doubled: %s; against one period plus the scan, "
            "p99 <= %.0f: %s\n",
            period, rate, goal, met ? "met" : "missed", scanAndPeriod,
            metScanAndPeriod ? "met" : "missed");

        for (float soft : {0.12f, 0.2f}) {
            const auto bursts = AccentedSixteenths(soft, 0);
            const auto got = PlayAndCollect(*generator, probe, bursts, 2 * bursts.size());
            char label[48];
            std::snprintf(label, sizeof label, "16ths %.2f", soft);
            Match(got, bursts, generator->PeakFrames()).Print(label, rate);
        }
        std::printf(
            "JACK accented 16ths at 180 bpm on 50 ms tails (soft notes from the value shown)\n");

        TwoZonePad(*generator, probe, store, device);

        // Pads with hiss from before the floors are learned: open them again.
        generator->SetNoise(0.01f);
        ui.ended = false;
        audio.ReopenInputs({generator->Name()});
        while (!ui.ended) std::this_thread::sleep_for(milliseconds(10));
        if (!probe.WaitConnected(false, 0, seconds(2))) return 1;
        for (double decayMs : {10.0, 50.0}) {
            const auto bursts = TwoPadHits(decayMs, hits, int64_t(period), false);
            const auto got = PlayAndCollect(*generator, probe, bursts, 2 * bursts.size());
            char label[32];
            std::snprintf(label, sizeof label, "hiss %2.0f ms", decayMs);
            Match(got, bursts, generator->PeakFrames()).Print(label, rate);
        }
        std::printf("JACK pads with hiss 0.01 from before the floors were learned\n");

        generator->SetNoise(0.01f, InputNoise::WHITE_DRAWS);
        ui.ended = false;
        audio.ReopenInputs({generator->Name()});
        while (!ui.ended) std::this_thread::sleep_for(milliseconds(10));
        if (!probe.WaitConnected(false, 0, seconds(2))) return 1;
        for (auto [turnMs, tailMs] : TURNS) {
            const auto bursts = PadsTakingTurns(turnMs, tailMs, 192);
            const auto got = PlayAndCollect(*generator, probe, bursts, 2 * bursts.size());
            char label[32];
            std::snprintf(label, sizeof label, "turns %d/%.0f", turnMs, tailMs);
            Match(got, bursts, generator->PeakFrames()).Print(label, rate);
        }
        std::printf(
            "JACK pads taking turns loud and soft (every 150 or 120 ms / tails of 10 or 8 ms) in "
            "white hiss 0.01 from before the floors were learned\n");
        generator->SetNoise(0.0f);
    }
    Process::ready = false;
    Process::SetTrackStore(nullptr);
    Process::SetMidiOutput(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    PrintLoad("at start");
    DetectorCost();
    DetectorFigures();
    // "--detector-only": the figures that need no server.
    const int result = argc > 1 && std::string(argv[1]) == "--detector-only" ? 0 : JackLatency();
    PrintLoad("at end");
    return result;
}
