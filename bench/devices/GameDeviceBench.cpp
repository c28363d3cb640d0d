// Game-device figures on fake devices (named pipes fed with joystick records):
//  1. processor use of the polling threads while the devices are idle, at the
//     default polling period and at period 0;
//  2. latency from a button record written to the device until the mapped
//     note reaches a JACK client, through the game-device layer, the engine
//     and the MIDI layer (p50/p99/max over the presses).
//
// Run: scripts/with-test-services.sh build/bench/devices/game_device_bench [presses]

#include "GameDeviceFakeFolder.h"
#include "GameDeviceTestRig.h"
#include "JackMidiProbe.h"
#include "MidiTestRig.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
constexpr int DEVICE_COUNT = 4;
constexpr int NOTE = 40;

double ProcessCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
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

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * (values.size() - 1))];
}

void MeasureLatency(GameDeviceFakeFolder& fake, int presses) {
    setenv("KORVADIN_MIDI_API", "jack", 1);
    JackMidiProbe probe(JackMidiProbe::UniqueName("kv-game-bench"), {}, {"drum"});
    EngineRig rig;
    MidiDevices midi(nullptr);
    rig.store.AddTriggerTrack();
    TrackRecord& pad = rig.store.tracks[rig.store.trackCount];
    pad.inputId[0] = INPUT_ID_GAME_DEVICE + 1;
    pad.midiNote[0] = NOTE;
    pad.midiChannel[0] = 10;
    rig.Connect(midi);
    midi.SetOutputs({probe.ReceiverName(0)});
    TestLayer layer(fake.Folder());
    layer.toEngine = true;
    layer.SetDevices({"Pad"});

    std::mt19937 random(7);
    // Hits 15 to 25 ms apart: a fast roll, beyond what the retrigger mask drops.
    std::uniform_int_distribution<int> pause(10000, 20000);
    std::vector<double> latencies;
    std::size_t lost = 0;
    for (int i = 0; i < presses; ++i) {
        probe.ClearReceived(0);
        const int64_t start = JackMidiProbe::NowNs();
        fake.Button(0, 0, true);
        layer.WaitForSignals(2 * i + 1);
        const auto got = probe.WaitFor(0, 1, 500ms);
        if (got.empty()) {
            ++lost;
        } else {
            latencies.push_back((got[0].timeNs - start) / 1e6);
        }
        fake.Button(0, 0, false);
        layer.WaitForSignals(2 * i + 2);
        // Presses fall at every point of the JACK cycle.
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    }
    layer.SetDevices({});
    if (latencies.empty()) throw std::runtime_error("no note arrived");
    std::printf(
        "button to MIDI, %d presses, poll speed %d: p50 %.2f ms, p99 %.2f ms, "
        "max %.2f ms, lost %zu\n",
        presses, JoystickDevices::DEFAULT_POLL_SPEED, Percentile(latencies, 0.5),
        Percentile(latencies, 0.99), Percentile(latencies, 1.0), lost);
}

}  // namespace

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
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
