// What opening a MIDI output costs on JACK: makes an output the way the MIDI
// layer does, opens its virtual port, closes it and deletes the object, over
// and over, on the running JACK server. Each cycle changes the server's graph
// as often as it opens and closes clients, so the figures grow with every
// client the layer makes beyond its own. Prints the total and the spread of
// one cycle's time (wall clock, milliseconds).
//
// Run: scripts/with-test-services.sh build/bench/devices/midi_port_cycle_bench [cycles]

#include "devices/MidiPortFactory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    setenv("KORVADIN_MIDI_API", "jack", 1);
    RtMidiPortFactory factory;
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    int refused = 0;
    const Clock::time_point start = Clock::now();
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const Clock::time_point begin = Clock::now();
        try {
            auto out = factory.NewOutput("RtMidi Output Client");
            out->OpenVirtualPort("RtMidi Output");
            out->ClosePort();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            ++refused;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::size_t(q * double(ms.size() - 1))]; };
    std::printf(
        "%d output open/close cycles on JACK: total %.0f ms, per cycle p50 %.1f p90 %.1f "
        "max %.1f ms, %d refused\n",
        cycles, total, at(0.5), at(0.9), ms.back(), refused);
    return refused == cycles ? 2 : 0;
}
