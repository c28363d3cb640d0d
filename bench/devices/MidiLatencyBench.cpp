// MIDI latency through the program's path (input port, engine, output port)
// against bare pass-throughs, all on the running JACK server, in the same
// run, sent in the same cycles at the same offsets, which move over the
// whole period. The program's ports are opened in two orders in turn: the
// input first (as one visit of the Midi Devices window opens them), and the
// output first with the input added on a later visit. The bare paths: the
// library's pass-through (an RtMidi input whose callback sends straight to
// an RtMidi output) and a single JACK client that copies its input to its
// output in its process callback (the floor: the same cycle, the same
// offset). Times are JACK frames stamped inside the probes' process
// callbacks (cycle start + event offset); a latency is the arrival's frame
// minus the sent one, negative for a path that writes at the cycle's start
// what came later in the same cycle. Prints p50/p99/max, lost and doubled
// for each path and order, how far the program's p99 lies past the bare
// paths', the server's overruns and the machine's load.
//
// Run: scripts/with-test-services.sh build/bench/devices/midi_latency_bench [count] [interval-ms]

#include "JackMidiPassThrough.h"
#include "JackMidiProbe.h"
#include "LatencyMatch.h"
#include "devices/MidiDevices.h"
#include "engine/EngineOutlet.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Notes 30..89 each have a track that plays the same note, so a message's
// note names it on every path; one note comes back only every 60 messages,
// far apart compared with the latency.
constexpr int FIRST_NOTE = 30;
constexpr int NOTE_COUNT = 60;
constexpr std::size_t TO_PROGRAM = 0, TO_BARE = 1, TO_FLOOR = 2;

// Sent and arrived note-ons of one path, stamped in JACK frames by the probe
// inside its process callback.
std::vector<Stamped> Notes(const std::vector<ProbeMessage>& messages) {
    std::vector<Stamped> notes;
    for (const ProbeMessage& m : messages)
        if (m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0x90 && m.bytes[2] != 0)
            notes.push_back({m.bytes[1], m.frame});
    return notes;
}

// The library's pass-through: what the library alone costs.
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

std::string Load() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// One visit of the Midi Devices window: its inputs, then its outputs, as
// its OK applies them.
struct Visit {
    bool input;
    bool output;
};

struct Order {
    const char* name;
    std::vector<Visit> visits;
};

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int intervalMs = argc > 2 ? std::atoi(argv[2]) : 4;
    setenv("KORVADIN_MIDI_API", "jack", 1);

    std::unique_ptr<JackMidiProbe> sender, receiver;
    try {
        sender = std::make_unique<JackMidiProbe>(
            JackMidiProbe::UniqueName("kv-bench-send"),
            std::vector<std::string>{"to_program", "to_bare", "to_floor"},
            std::vector<std::string>{});
        receiver = std::make_unique<JackMidiProbe>(
            JackMidiProbe::UniqueName("kv-bench-receive"), std::vector<std::string>{},
            std::vector<std::string>{"from_program", "from_bare", "from_floor"});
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
    Process::ready = true;

    BarePassThrough bare;
    std::unique_ptr<JackMidiPassThrough> jackBare;
    try {
        jackBare =
            std::make_unique<JackMidiPassThrough>(JackMidiProbe::UniqueName("kv-bench-floor"));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    if (!bare.Open(sender->SenderName(TO_BARE), receiver->ReceiverName(TO_BARE)) ||
        !sender->Connect(sender->SenderName(TO_FLOOR), jackBare->InputName()) ||
        !receiver->Connect(jackBare->OutputName(), receiver->ReceiverName(TO_FLOOR))) {
        std::fprintf(stderr, "could not open the bare paths\n");
        return 2;
    }

    const jack_nframes_t period = sender->Period();
    const double rate = sender->SampleRate();
    std::printf("load average (1, 5, 15 min) at the start: %s\n", Load().c_str());
    std::printf(
        "%d note-ons per order, one every %d ms, to every path in the same cycle and at the "
        "same offset (moving over the period); period %u frames at %.0f Hz\n",
        count, intervalMs, period, rate);
    const Order orders[] = {
        {"input opened first (one visit)", {{true, true}}},
        {"output opened first, input on a later visit", {{false, true}, {true, true}}},
    };
    for (const Order& order : orders) {
        auto devices = std::make_unique<MidiDevices>(&store);
        Process::SetMidiOutput(devices.get());
        for (const Visit& visit : order.visits) {
            devices->StopInputs();
            devices->SetInputs(visit.input
                                   ? std::vector<std::string>{sender->SenderName(TO_PROGRAM)}
                                   : std::vector<std::string>{});
            devices->StartInputs();
            devices->SetOutputs(visit.output
                                    ? std::vector<std::string>{receiver->ReceiverName(TO_PROGRAM)}
                                    : std::vector<std::string>{});
        }
        if (devices->inputNames.size() != 1 || devices->outputNames.size() != 1) {
            std::fprintf(stderr, "could not open the program's ports\n");
            return 2;
        }
        // Nothing is sent before every path's connections carry.
        for (std::size_t path : {TO_PROGRAM, TO_BARE, TO_FLOOR}) {
            if (!sender->WaitConnected(true, path, std::chrono::seconds(2)) ||
                !receiver->WaitConnected(false, path, std::chrono::seconds(2))) {
                std::fprintf(stderr, "the ports of every path did not connect\n");
                return 2;
            }
            receiver->ClearReceived(path);
        }
        std::size_t sentBefore[3];
        for (std::size_t path : {TO_PROGRAM, TO_BARE, TO_FLOOR})
            sentBefore[path] = sender->Sent(path).size();
        const int xrunsBefore = std::max(sender->Xruns(), receiver->Xruns());
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            const std::vector<unsigned char> note = {
                0x99, static_cast<unsigned char>(FIRST_NOTE + i % NOTE_COUNT), 100};
            const jack_nframes_t offset = (jack_nframes_t(i) * 97) % period;
            // All three in the same cycle: nothing the probe takes between them.
            sender->RunInNextCycle([&] {
                for (std::size_t path : {TO_PROGRAM, TO_BARE, TO_FLOOR})
                    sender->Send(path, note, offset);
            });
            std::this_thread::sleep_until(start + std::chrono::milliseconds(intervalMs) * (i + 1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));

        const int64_t lead = period - 1;
        LatencyFigures figures[3];
        for (std::size_t path : {TO_PROGRAM, TO_BARE, TO_FLOOR}) {
            std::vector<ProbeMessage> sent = sender->Sent(path);
            sent.erase(sent.begin(), sent.begin() + std::ptrdiff_t(sentBefore[path]));
            figures[path] = MatchByNote(Notes(sent), Notes(receiver->Received(path)), lead);
        }
        std::printf("\n%s:\n", order.name);
        figures[TO_PROGRAM].Print("program", rate);
        figures[TO_BARE].Print("bare", rate);
        figures[TO_FLOOR].Print("jack bare", rate);
        // The program and the jack bare path both pass a note on in the cycle
        // it came in; the program writes it at the cycle's start, the jack
        // bare one at the offset it came at. So the program's p99 is at or
        // under the jack bare one's unless it adds a cycle.
        const long long overFloor =
            figures[TO_PROGRAM].Percentile(0.99) - figures[TO_FLOOR].Percentile(0.99);
        const long long overBare =
            figures[TO_PROGRAM].Percentile(0.99) - figures[TO_BARE].Percentile(0.99);
        std::printf(
            "p99 program - jack bare %lld frames (goal <= 0: no cycle added); p99 program - bare "
            "%lld frames; server overruns %d\n",
            overFloor, overBare, std::max(sender->Xruns(), receiver->Xruns()) - xrunsBefore);

        devices->StopInputs();
        Process::SetMidiOutput(nullptr);
        devices.reset();
    }
    std::printf("\nload average (1, 5, 15 min) at the end: %s\n", Load().c_str());

    Process::ready = false;
    Process::SetTrackStore(nullptr);
    Process::SetOutlet(nullptr);
    return 0;
}
