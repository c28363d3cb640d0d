/*
 * Lets tests drive MIDI through a JACK client of their own, with JACK's process thread and the
 * test's threads handing fixed-size records to each other over ring buffers. Send puts records on
 * a sender's queue, and OnProcess empties every queue into its port in each cycle and logs what it
 * wrote. OnProcess also logs each event that reached a receiver. Drain moves those logs, under a
 * mutex, into per-port histories, which Sent, Received, WaitFor and CollectFor return.
 * RunInNextCycle hands a function to the callback through an atomic pointer, and WaitConnected
 * paces itself on the callback's cycle counter.
 */
#include "JackMidiProbe.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

// Room for a few thousand messages each way: a benchmark run never waits
// for the test's side to drain.
const std::size_t RING_BYTES = 1 << 18;

}  // namespace

// With JackUseExactName, a second probe that uses the same prefix in the same process fails to
// open instead of being renamed.
std::string JackMidiProbe::UniqueName(const std::string& prefix) {
    return prefix + "-" + std::to_string(getpid());
}

int64_t JackMidiProbe::NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, tv_sec 3 and tv_nsec 5 give 3000000005.
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

JackMidiProbe::JackMidiProbe(const std::string& name, const std::vector<std::string>& senderNames,
                             const std::vector<std::string>& receiverNames) {
    client = jack_client_open(
        name.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), nullptr);
    if (client == nullptr) {
        throw std::runtime_error("cannot open JACK client " + name +
                                 " (is the test JACK server running?)");
    }
    // Senders get a queue and a log, receivers only a log; the Port entries own both buffers,
    // which the destructor frees.
    auto addPorts = [this](const std::vector<std::string>& names, unsigned long flags,
                           std::vector<Port>& ports) {
        for (const std::string& portName : names) {
            Port port;
            port.port =
                jack_port_register(client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0);
            if (port.port == nullptr) {
                throw std::runtime_error("cannot register JACK port " + portName);
            }
            if (flags & JackPortIsOutput) {
                port.queue = jack_ringbuffer_create(RING_BYTES);
            }
            port.log = jack_ringbuffer_create(RING_BYTES);
            ports.push_back(port);
        }
    };
    try {
        addPorts(senderNames, JackPortIsOutput, senders);
        addPorts(receiverNames, JackPortIsInput, receivers);
    } catch (...) {
        // A constructor that throws runs no destructor, so the client is closed here before
        // rethrowing.
        jack_client_close(client);
        throw;
    }
    // Both callbacks get `this`, so the probe must stay at one address while the client is active;
    // copying is deleted for that reason.
    jack_set_process_callback(client, &JackMidiProbe::OnProcess, this);
    jack_set_xrun_callback(
        client,
        [](void* self) {
            // A lambda with no captures converts to the plain function pointer that JACK expects.
            static_cast<JackMidiProbe*>(self)->xruns.fetch_add(1);
            return 0;
        },
        this);
    if (jack_activate(client) != 0) {
        jack_client_close(client);
        throw std::runtime_error("cannot activate JACK client " + name);
    }
}

JackMidiProbe::~JackMidiProbe() {
    // Deactivating first stops the process callback before the ring buffers it reads are freed
    // below.
    jack_deactivate(client);
    jack_client_close(client);
    for (std::vector<Port>* ports : {&senders, &receivers}) {
        for (Port& port : *ports) {
            if (port.queue != nullptr) {
                jack_ringbuffer_free(port.queue);
            }
            jack_ringbuffer_free(port.log);
        }
    }
}

std::string JackMidiProbe::SenderName(std::size_t sender) const {
    return jack_port_name(senders.at(sender).port);
}

std::string JackMidiProbe::ReceiverName(std::size_t receiver) const {
    return jack_port_name(receivers.at(receiver).port);
}

std::vector<std::string> JackMidiProbe::MidiPorts(bool sources) {
    std::vector<std::string> names;
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                        sources ? JackPortIsOutput : JackPortIsInput);
    // The null check covers a null array from jack_get_ports as well as the end of the list.
    for (const char** port = ports; port != nullptr && *port != nullptr; ++port) {
        names.push_back(*port);
    }
    jack_free(ports);
    return names;
}

bool JackMidiProbe::Connect(const std::string& source, const std::string& destination) {
    return jack_connect(client, source.c_str(), destination.c_str()) == 0;
}

bool JackMidiProbe::Send(std::size_t sender, const std::vector<unsigned char>& bytes,
                         jack_nframes_t offset) {
    Record record{};
    record.offset = offset;
    // Records hold at most 15 bytes, so the size also fits in uint8_t; an empty message is refused
    // too.
    if (bytes.empty() || bytes.size() > sizeof record.bytes) {
        return false;
    }
    record.size = static_cast<uint8_t>(bytes.size());
    std::memcpy(record.bytes, bytes.data(), bytes.size());
    jack_ringbuffer_t* queue = senders.at(sender).queue;
    // Either the whole record is written or none of it, so the callback never reads half a record.
    if (jack_ringbuffer_write_space(queue) < sizeof record) {
        return false;
    }
    jack_ringbuffer_write(queue, reinterpret_cast<const char*>(&record), sizeof record);
    return true;
}

bool JackMidiProbe::WaitConnected(bool sender, std::size_t index,
                                  std::chrono::milliseconds timeout) {
    jack_port_t* port = (sender ? senders : receivers).at(index).port;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (jack_port_connected(port) <= 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Two increments mean at least one whole cycle began after the connection was seen. For
    // example, seen = 10 waits until the count reaches 12.
    const uint64_t seen = cycles.load();
    while (cycles.load() < seen + 2) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void JackMidiProbe::Log(Port& port, const unsigned char* bytes, std::size_t size, int64_t timeNs,
                        int64_t frame) {
    Record record{};
    record.timeNs = timeNs;
    record.frame = frame;
    // Longer events are logged cut to their first 15 bytes.
    record.size = static_cast<uint8_t>(std::min(size, sizeof record.bytes));
    std::memcpy(record.bytes, bytes, record.size);
    // When the log is full the record is dropped, because the real-time thread must not wait for
    // the test to drain it.
    if (jack_ringbuffer_write_space(port.log) >= sizeof record) {
        jack_ringbuffer_write(port.log, reinterpret_cast<const char*>(&record), sizeof record);
    }
}

int JackMidiProbe::OnProcess(jack_nframes_t frames, void* self) {
    auto* probe = static_cast<JackMidiProbe*>(self);
    // Read once per cycle, so every message of a cycle carries the same timeNs.
    const int64_t now = NowNs();
    const int64_t cycleStart = jack_last_frame_time(probe->client);
    // exchange gives the pointer to only one side, this cycle or RunInNextCycle's timeout, so the
    // action runs at most once. Its frame is stored only after it returns.
    if (const std::function<void()>* action = probe->cycleAction.exchange(nullptr)) {
        (*action)();
        probe->actionFrame.store(cycleStart);
    }
    for (Port& port : probe->senders) {
        void* buffer = jack_port_get_buffer(port.port, frames);
        jack_midi_clear_buffer(buffer);
        Record record{};
        jack_nframes_t at = 0;
        while (jack_ringbuffer_read_space(port.queue) >= sizeof record) {
            jack_ringbuffer_read(port.queue, reinterpret_cast<char*>(&record), sizeof record);
            // JACK needs event times that do not decrease and lie within the period. With 256
            // frames, offsets 300 then 10 both land at 255. A record that does not fit the buffer
            // is still consumed, but it is not logged.
            at = std::max(at, std::min<jack_nframes_t>(record.offset, frames - 1));
            if (jack_midi_event_write(buffer, at, record.bytes, record.size) == 0) {
                Log(port, record.bytes, record.size, now, cycleStart + at);
            }
        }
    }
    for (Port& port : probe->receivers) {
        void* buffer = jack_port_get_buffer(port.port, frames);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) == 0) {
                // Same stamping as for senders: cycle start plus the event's offset.
                Log(port, event.buffer, event.size, now, cycleStart + event.time);
            }
        }
    }
    // Counted after the ports are served; WaitConnected waits on this counter.
    probe->cycles.fetch_add(1);
    return 0;
}

int64_t JackMidiProbe::RunInNextCycle(const std::function<void()>& action,
                                      std::chrono::milliseconds timeout) {
    // Reset before publishing, so a frame left from an earlier call is never returned.
    actionFrame.store(-1);
    // Only the address is published; the caller's function outlives it because this method waits
    // until the pointer is taken back or used.
    cycleAction.store(&action);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (cycleAction.load() != nullptr) {
        // Taken back unrun unless a cycle took it meanwhile.
        if (std::chrono::steady_clock::now() > deadline && cycleAction.exchange(nullptr)) return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    int64_t frame;
    while ((frame = actionFrame.load()) < 0) std::this_thread::yield();
    return frame;
}

std::vector<ProbeMessage> JackMidiProbe::Drain(Port& port) {
    // The lock makes the test's threads take turns as the one reader of each log ring.
    std::lock_guard<std::mutex> lock(drainLock);
    Record record{};
    while (jack_ringbuffer_read_space(port.log) >= sizeof record) {
        jack_ringbuffer_read(port.log, reinterpret_cast<char*>(&record), sizeof record);
        ProbeMessage message;
        message.bytes.assign(record.bytes, record.bytes + record.size);
        message.timeNs = record.timeNs;
        message.frame = record.frame;
        port.logged.push_back(std::move(message));
    }
    // A copy of the whole history comes back, not only what is new.
    return port.logged;
}

std::vector<ProbeMessage> JackMidiProbe::Sent(std::size_t sender) {
    return Drain(senders.at(sender));
}

std::vector<ProbeMessage> JackMidiProbe::Received(std::size_t receiver) {
    return Drain(receivers.at(receiver));
}

std::vector<ProbeMessage> JackMidiProbe::WaitFor(std::size_t receiver, std::size_t count,
                                                 std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<ProbeMessage> got = Received(receiver);
    // Each check drains again; on timeout the result may hold fewer than `count` messages.
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        got = Received(receiver);
    }
    return got;
}

std::vector<ProbeMessage> JackMidiProbe::CollectFor(std::size_t receiver,
                                                    std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
    return Received(receiver);
}

void JackMidiProbe::ClearReceived(std::size_t receiver) {
    // Draining first also discards what is already in the log; anything that arrives after this
    // drain is kept for the next read.
    Drain(receivers.at(receiver));
    std::lock_guard<std::mutex> lock(drainLock);
    receivers.at(receiver).logged.clear();
}
