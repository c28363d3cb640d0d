// Game-device figures on fake devices (named pipes fed with joystick records):
//  1. processor use of the polling threads while the devices are idle, at the
//     default polling period and at period 0;
//  2. latency from button records written to the device until the mapped
//     notes reach a JACK client, through the game-device layer, the engine
//     and the MIDI layer, in JACK frames at both ends: the press's records
//     are written inside the probe's process callback and stamped with that
//     cycle's first frame, the note where it arrives, inside the receiver's
//     process callback (cycle start + event offset). A press thus comes at a
//     cycle's start and waits the longest for the next one; an overrun
//     cannot make a note look early or late. One button, and two buttons
//     pressed together (one write, the lower button's note and the higher
//     one's shown apart), each with the GUI thread idle and with it busy 8 ms
//     in every 16 (a window repainting), presses 15 to 25 ms apart. Prints
//     p50/p99/max, lost and doubled, the server's overruns during each run,
//     and the machine's load.
//
// Run: scripts/with-test-services.sh build/bench/devices/game_device_bench [presses]

#include "GameDeviceFakeFolder.h"
#include "GameDeviceTestRig.h"
#include "JackMidiProbe.h"
#include "LatencyMatch.h"
#include "MidiTestRig.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
constexpr int DEVICE_COUNT = 4;
constexpr int FIRST_NOTE = 40;  // button 1 plays 40, button 2 plays 41
constexpr auto GUI_BUSY = 8ms;
constexpr auto GUI_CYCLE = 16ms;

double ProcessCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void MeasureIdle(GameDeviceFakeFolder& fake, int pollSpeed) {
    TestLayer layer(fake.Folder());
    layer.joystickPollSpeed = pollSpeed;
    std::vector<std::string> names(DEVICE_COUNT, "Pad");
    layer.SetDevices(names);
    const double seconds = 3.0;
    const double before = ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double used = ProcessCpuSeconds() - before;
    std::printf("idle, %d devices, poll speed %d (period %d ms): %.3f%% of one core\n",
                layer.OpenCount(), pollSpeed, layer.OpenDevice(0)->GetPollingPeriod(),
                100.0 * used / seconds);
}

// The game-device layer with a GUI thread of its own that runs what the
// layer hands to it, and that can be kept busy 8 ms in every 16 as a GUI
// repainting a large window is. The signals go to the engine.
class BusyGuiLayer : public JoystickDevices {
public:
    explicit BusyGuiLayer(const std::string& folder)
        : JoystickDevices(std::make_unique<LinuxGameDeviceSystem>(folder),
                          [this](std::function<void()> call) { PostToGui(std::move(call)); }),
          gui(&BusyGuiLayer::RunGui, this) {}
    ~BusyGuiLayer() override {
        CloseAll();
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        arrived.notify_all();
        gui.join();
    }
    std::atomic<bool> busy{false};

private:
    void PostToGui(std::function<void()> call) {
        {
            std::lock_guard<std::mutex> hold(lock);
            queue.push_back(std::move(call));
        }
        arrived.notify_all();
    }

    void RunGui() {
        auto cycleStart = std::chrono::steady_clock::now();
        for (;;) {
            if (busy) {
                // Busy: nothing queued runs until the work is done.
                while (std::chrono::steady_clock::now() < cycleStart + GUI_BUSY) {
                }
            }
            const auto cycleEnd = cycleStart + GUI_CYCLE;
            std::unique_lock<std::mutex> hold(lock);
            while (!stopping && std::chrono::steady_clock::now() < cycleEnd) {
                if (queue.empty()) {
                    arrived.wait_until(hold, cycleEnd);
                    continue;
                }
                auto call = std::move(queue.front());
                queue.pop_front();
                hold.unlock();
                call();
                hold.lock();
            }
            if (stopping) return;
            cycleStart = cycleEnd;
        }
    }

    std::mutex lock;
    std::condition_variable arrived;
    std::deque<std::function<void()>> queue;
    bool stopping = false;
    std::thread gui;
};

std::vector<Stamped> NoteOns(const std::vector<ProbeMessage>& messages, int note) {
    std::vector<Stamped> notes;
    for (const ProbeMessage& m : messages)
        if (m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0x90 && m.bytes[2] != 0 &&
            m.bytes[1] == note)
            notes.push_back({m.bytes[1], m.frame});
    return notes;
}

std::size_t NoteOnCount(const std::vector<ProbeMessage>& messages) {
    return NoteOns(messages, FIRST_NOTE).size() + NoteOns(messages, FIRST_NOTE + 1).size();
}

struct Scenario {
    const char* name;
    int buttons;  // pressed together: 1 or 2
    bool busyGui;
};

void MeasureLatency(GameDeviceFakeFolder& fake, int presses) {
    setenv("KORVADIN_MIDI_API", "jack", 1);
    JackMidiProbe probe(JackMidiProbe::UniqueName("kv-game-bench"), {}, {"drum"});
    EngineRig rig;
    MidiDevices midi(nullptr);
    for (int button = 1; button <= 2; ++button) {
        rig.store.AddTriggerTrack();
        TrackRecord& pad = rig.store.tracks[rig.store.trackCount];
        pad.inputId[0] = INPUT_ID_GAME_DEVICE + button;
        pad.midiNote[0] = FIRST_NOTE + button - 1;
        pad.midiChannel[0] = 10;
    }
    rig.Connect(midi);
    midi.SetOutputs({probe.ReceiverName(0)});
    if (!probe.WaitConnected(false, 0, 2000ms))
        throw std::runtime_error("the MIDI output did not connect");
    BusyGuiLayer layer(fake.Folder());
    layer.SetDevices({"Pad"});
    const double rate = probe.SampleRate();
    const int64_t period = probe.Period();
    std::printf("JACK period %lld at %.0f Hz; load %s\n", (long long)period, rate,
                LoadAverage().c_str());

    const Scenario scenarios[] = {{"one button, GUI idle", 1, false},
                                  {"one button, GUI busy 8 ms in 16", 1, true},
                                  {"two buttons together, GUI idle", 2, false},
                                  {"two buttons together, GUI busy 8 ms in 16", 2, true}};
    std::mt19937 random(7);
    // Presses 15 to 25 ms apart: a fast roll, beyond what the retrigger mask
    // drops, at every point of the JACK cycle.
    std::uniform_int_distribution<int> pause(15000, 25000);
    for (const Scenario& scenario : scenarios) {
        layer.busy = scenario.busyGui;
        probe.ClearReceived(0);
        const int xrunsBefore = probe.Xruns();
        std::vector<Stamped> sent[2];
        std::size_t expected = 0;
        for (int i = 0; i < presses; ++i) {
            std::vector<JoystickRecord> down, up;
            for (int b = 0; b < scenario.buttons; ++b) {
                down.push_back(GameDeviceFakeFolder::Record(RECORD_BUTTON, b, 1));
                up.push_back(GameDeviceFakeFolder::Record(RECORD_BUTTON, b, 0));
            }
            bool written = true;
            const int64_t pressed = probe.RunInNextCycle([&] {
                try {
                    fake.Write(0, down);
                } catch (const std::exception&) {
                    written = false;  // never thrown through JACK's thread
                }
            });
            if (pressed < 0 || !written) throw std::runtime_error("a press was not written");
            for (int b = 0; b < scenario.buttons; ++b) sent[b].push_back({FIRST_NOTE + b, pressed});
            expected += static_cast<std::size_t>(scenario.buttons);
            const auto end = std::chrono::steady_clock::now() + 500ms;
            while (NoteOnCount(probe.Received(0)) < expected &&
                   std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(200us);
            expected = NoteOnCount(probe.Received(0));  // a lost note is not waited for again
            fake.Write(0, up);
            std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        }
        std::this_thread::sleep_for(300ms);
        const auto arrived = probe.Received(0);
        std::printf("%s, %d presses, poll speed %d, server overruns %d:\n", scenario.name,
                    presses, JoystickDevices::DEFAULT_POLL_SPEED, probe.Xruns() - xrunsBefore);
        for (int b = 0; b < scenario.buttons; ++b) {
            const LatencyFigures figures =
                MatchByNote(sent[b], NoteOns(arrived, FIRST_NOTE + b), period - 1);
            figures.Print(b == 0 ? "  button 1" : "  button 2", rate);
        }
    }
    layer.busy = false;
    std::printf("load %s\n", LoadAverage().c_str());
    layer.SetDevices({});
}

}  // namespace

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    GameDeviceFakeFolder fake;
    for (int id = 0; id < DEVICE_COUNT; ++id) fake.Plug(id, "Pad", {0, 1, 5}, 8);
    MeasureIdle(fake, JoystickDevices::DEFAULT_POLL_SPEED);
    MeasureIdle(fake, 0);
    try {
        MeasureLatency(fake, presses);
    } catch (const std::exception& error) {
        std::printf("latency not measured: %s\n", error.what());
        return 1;
    }
    return 0;
}
