// Benchmark program (not run by ctest): what an idle JACK client costs this
// process on the running server, the floor under the program's idle figure.
// It opens `clients` JACK clients whose process callbacks do nothing (or, with
// --midi-ports N, read the event count of N MIDI input ports each, as an
// idle MIDI input does), lets them run, and prints the run time of each of its
// threads from the scheduler (bench/support/ThreadCpu.h) as a share of one
// core, with how often it woke.
//
//   flock /tmp/kv-jack.lock scripts/with-test-services.sh
//       build/bench/devices/jack_client_floor_bench --clients 1 --seconds 20
//
// Options: --clients N (default 1), --midi-ports N (default 0), --seconds N.

#include "bench/support/ThreadCpu.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Client {
    jack_client_t* client = nullptr;
    std::vector<jack_port_t*> ports;
    unsigned long events = 0;
};

int Process(jack_nframes_t frames, void* data) {
    auto* self = static_cast<Client*>(data);
    for (jack_port_t* port : self->ports)
        self->events += jack_midi_get_event_count(jack_port_get_buffer(port, frames));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int clientCount = 1, portCount = 0, seconds = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (arg == "--clients") clientCount = value;
        else if (arg == "--midi-ports") portCount = value;
        else if (arg == "--seconds") seconds = std::max(1, value);
        else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    std::vector<Client> clients(static_cast<size_t>(clientCount));
    for (size_t i = 0; i < clients.size(); ++i) {
        Client& c = clients[i];
        const std::string name = "kv-floor-" + std::to_string(::getpid()) + "-" + std::to_string(i);
        c.client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
        if (c.client == nullptr) {
            std::fprintf(stderr, "no JACK server\n");
            return 1;
        }
        for (int p = 0; p < portCount; ++p)
            c.ports.push_back(jack_port_register(c.client, ("in" + std::to_string(p)).c_str(),
                                                 JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0));
        jack_set_process_callback(c.client, &Process, &c);
        jack_activate(c.client);
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto before = thread_cpu::Read(::getpid());
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    const auto spent = thread_cpu::Between(before, thread_cpu::Read(::getpid()));

    std::ifstream load("/proc/loadavg");
    std::string loadavg;
    std::getline(load, loadavg);
    const jack_nframes_t rate = jack_get_sample_rate(clients[0].client);
    const jack_nframes_t period = jack_get_buffer_size(clients[0].client);
    std::printf("%d client(s), %d MIDI port(s) each, %u frames at %u Hz (%.1f periods/s); "
                "load %s\n",
                clientCount, portCount, period, rate, double(rate) / double(period),
                loadavg.c_str());
    std::printf("process: %.3f%% of one core\n",
                100.0 * double(thread_cpu::TotalNs(spent)) / 1e9 / elapsed);
    for (const auto& [tid, thread] : spent) {
        if (thread.runNs == 0) continue;
        std::printf("  thread %-16s %6.3f%% %7.1f wakes/s %6.1f us a wake\n", thread.name.c_str(),
                    100.0 * double(thread.runNs) / 1e9 / elapsed, double(thread.wakes) / elapsed,
                    thread.wakes ? double(thread.runNs) / 1e3 / double(thread.wakes) : 0.0);
    }
    for (Client& c : clients) {
        jack_deactivate(c.client);
        jack_client_close(c.client);
    }
    return 0;
}
