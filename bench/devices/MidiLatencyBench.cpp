// MIDI latency through the program's path (input port, engine, output port)
// against a bare pass-through client (an input whose callback sends straight
// to an output), both on the running JACK server, in the same run and at the
// same moments. Prints p50/p99/max for both, the ratio of the p99s and what
// was lost.
//
// Run: scripts/with-test-services.sh build/bench/devices/midi_latency_bench [count] [interval-ms]

#include "JackMidiProbe.h"
#include "devices/MidiDevices.h"
#include "engine/EngineOutlet.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Notes 30..89 each have a track that plays the same note, so a message's
// note names it on both paths; one note comes back only every 60 messages,
// far apart compared with the latency.
constexpr int FIRST_NOTE = 30;
constexpr int NOTE_COUNT = 60;
constexpr std::size_t TO_PROGRAM = 0, TO_BARE = 1;
constexpr double GOAL_P99_RATIO = 1.05;

struct Figures {
    std::vector<double> latenciesMs;
    std::size_t lost = 0;
};

// Pairs each arrival with the oldest unanswered message of its note sent
// before it.
Figures Match(const std::vector<ProbeMessage>& sent, const std::vector<ProbeMessage>& received) {
    Figures figures;
    std::vector<bool> answered(sent.size(), false);
    for (const ProbeMessage& arrival : received) {
        for (std::size_t i = 0; i < sent.size(); ++i) {
            if (!answered[i] && sent[i].bytes.at(1) == arrival.bytes.at(1) &&
                sent[i].timeNs <= arrival.timeNs) {
                answered[i] = true;
                figures.latenciesMs.push_back((arrival.timeNs - sent[i].timeNs) / 1e6);
                break;
            }
        }
    }
    figures.lost = sent.size() - figures.latenciesMs.size();
    std::sort(figures.latenciesMs.begin(), figures.latenciesMs.end());
    return figures;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) {
        return 0.0;
    }
    const std::size_t at =
        std::min(sorted.size() - 1, static_cast<std::size_t>(p * (sorted.size() - 1) + 0.5));
    return sorted[at];
}

void Print(const char* path, const Figures& f) {
    std::printf("%-8s p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms  received %zu  lost %zu\n", path,
                Percentile(f.latenciesMs, 0.50), Percentile(f.latenciesMs, 0.99),
                f.latenciesMs.empty() ? 0.0 : f.latenciesMs.back(), f.latenciesMs.size(), f.lost);
}

// The bare pass-through: what the library alone costs.
struct BarePassThrough {
    RtMidiIn input{RtMidi::UNIX_JACK, "kv-bare-in"};
    RtMidiOut output{RtMidi::UNIX_JACK, "kv-bare-out"};

    static void Forward(double, std::vector<unsigned char>* message, void* self) {
        static_cast<BarePassThrough*>(self)->output.sendMessage(message);
    }
    bool Open(const std::string& from, const std::string& to) {
        int in = -1, out = -1;
        for (unsigned int i = 0; i < input.getPortCount(); ++i) {
            if (input.getPortName(i) == from) in = static_cast<int>(i);
        }
        for (unsigned int i = 0; i < output.getPortCount(); ++i) {
            if (output.getPortName(i) == to) out = static_cast<int>(i);
        }
        if (in < 0 || out < 0) {
            return false;
        }
        input.setCallback(&BarePassThrough::Forward, this);
        input.ignoreTypes(false, false, false);
        input.openPort(static_cast<unsigned int>(in), "in");
        output.openPort(static_cast<unsigned int>(out), "out");
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int intervalMs = argc > 2 ? std::atoi(argv[2]) : 4;
    setenv("KORVADIN_MIDI_API", "jack", 1);

    std::unique_ptr<JackMidiProbe> sender, receiver;
    try {
        sender = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-bench-send"),
                                                 std::vector<std::string>{"to_program", "to_bare"},
                                                 std::vector<std::string>{});
        receiver = std::make_unique<JackMidiProbe>(
            JackMidiProbe::UniqueName("kv-bench-receive"), std::vector<std::string>{},
            std::vector<std::string>{"from_program", "from_bare"});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }

    TrackStore store;
    store.SetOptionDefaults();
    store.meters = false;
    for (int note = FIRST_NOTE; note < FIRST_NOTE + NOTE_COUNT; ++note) {
        store.AddTriggerTrack();
        TrackRecord& track = store.tracks[store.trackCount];
        track.inputId[0] = INPUT_ID_MIDI + note;
        track.midiNote[0] = note;
        track.midiChannel[0] = 10;
    }
    EngineOutlet quiet;
    Process::SetOutlet(&quiet);
    Process::SetTrackStore(&store);
    Process::StartClock();

    auto devices = std::make_unique<MidiDevices>(&store);
    store.SetMidiDevices(devices.get());
    devices->SetInputs({sender->SenderName(TO_PROGRAM)});
    devices->SetOutputs({receiver->ReceiverName(TO_PROGRAM)});
    devices->StartInputs();
    Process::ready = true;

    BarePassThrough bare;
    if (devices->inputNames.size() != 1 || devices->outputNames.size() != 1 ||
        !bare.Open(sender->SenderName(TO_BARE), receiver->ReceiverName(TO_BARE))) {
        std::fprintf(stderr, "could not open the ports of both paths\n");
        return 2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    std::printf(
        "%d note-ons, one every %d ms, to both paths at once (JACK period sets the grain)\n", count,
        intervalMs);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const std::vector<unsigned char> note = {
            0x99, static_cast<unsigned char>(FIRST_NOTE + i % NOTE_COUNT), 100};
        sender->Send(TO_PROGRAM, note);
        sender->Send(TO_BARE, note);
        std::this_thread::sleep_until(start + std::chrono::milliseconds(intervalMs) * (i + 1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const Figures program = Match(sender->Sent(TO_PROGRAM), receiver->Received(TO_PROGRAM));
    const Figures passThrough = Match(sender->Sent(TO_BARE), receiver->Received(TO_BARE));
    Print("program", program);
    Print("bare", passThrough);
    const double bareP99 = Percentile(passThrough.latenciesMs, 0.99);
    const double ratio = bareP99 > 0 ? Percentile(program.latenciesMs, 0.99) / bareP99 : 0.0;
    std::printf("p99 ratio program/bare %.3f (goal <= %.2f); lost program %zu, bare %zu\n", ratio,
                GOAL_P99_RATIO, program.lost, passThrough.lost);

    devices->StopInputs();
    Process::ready = false;
    devices.reset();
    Process::SetTrackStore(nullptr);
    Process::SetOutlet(nullptr);
    return 0;
}
