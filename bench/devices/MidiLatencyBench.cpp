// MIDI latency through the program's path (input port, engine, output port)
// against a bare pass-through client (an input whose callback sends straight
// to an output), both on the running JACK server, in the same run, sent in
// the same cycles at the same offsets, which move over the whole period.
// Times are JACK frames stamped inside the probe's process callback (cycle
// start + event offset). Prints p50/p99/max, lost and doubled for both and
// the ratio of the p99s.
//
// Run: scripts/with-test-services.sh build/bench/devices/midi_latency_bench [count] [interval-ms]

#include "JackMidiProbe.h"
#include "LatencyMatch.h"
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

// Sent and arrived note-ons of one path, stamped in JACK frames by the probe
// inside its process callback.
std::vector<Stamped> Notes(const std::vector<ProbeMessage>& messages) {
    std::vector<Stamped> notes;
    for (const ProbeMessage& m : messages)
        if (m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0x90 && m.bytes[2] != 0)
            notes.push_back({m.bytes[1], m.frame});
    return notes;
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
    Process::SetMidiOutput(devices.get());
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
    // Nothing is sent before both paths' connections carry.
    for (std::size_t path : {TO_PROGRAM, TO_BARE}) {
        if (!sender->WaitConnected(true, path, std::chrono::seconds(2)) ||
            !receiver->WaitConnected(false, path, std::chrono::seconds(2))) {
            std::fprintf(stderr, "the ports of both paths did not connect\n");
            return 2;
        }
    }
    const jack_nframes_t period = sender->Period();
    std::printf(
        "%d note-ons, one every %d ms, to both paths in the same cycle and at the same "
        "offset (moving over the period)\n",
        count, intervalMs);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const std::vector<unsigned char> note = {
            0x99, static_cast<unsigned char>(FIRST_NOTE + i % NOTE_COUNT), 100};
        const jack_nframes_t offset = (jack_nframes_t(i) * 97) % period;
        sender->Send(TO_PROGRAM, note, offset);
        sender->Send(TO_BARE, note, offset);
        std::this_thread::sleep_until(start + std::chrono::milliseconds(intervalMs) * (i + 1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const int64_t lead = period - 1;
    const LatencyFigures program =
        MatchByNote(Notes(sender->Sent(TO_PROGRAM)), Notes(receiver->Received(TO_PROGRAM)), lead);
    const LatencyFigures passThrough =
        MatchByNote(Notes(sender->Sent(TO_BARE)), Notes(receiver->Received(TO_BARE)), lead);
    const double rate = sender->SampleRate();
    program.Print("program", rate);
    passThrough.Print("bare", rate);
    const double bareP99 = double(passThrough.Percentile(0.99));
    const double ratio = bareP99 > 0 ? double(program.Percentile(0.99)) / bareP99 : 0.0;
    std::printf("p99 ratio program/bare %.3f (goal <= %.2f)\n", ratio, GOAL_P99_RATIO);

    devices->StopInputs();
    Process::ready = false;
    Process::SetMidiOutput(nullptr);
    devices.reset();
    Process::SetTrackStore(nullptr);
    Process::SetOutlet(nullptr);
    return 0;
}
