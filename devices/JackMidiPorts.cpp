#include "devices/JackMidiPorts.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Room for the messages of several cycles, far more than one period carries.
constexpr size_t OUTPUT_QUEUE_BYTES = 64 * 1024;
// Longest SysEx an input passes on; longer ones are dropped whole (their
// bytes would need memory the process callback must not ask for).
constexpr size_t SYSEX_LIMIT = 8192;
// A server still busy with the close of a client of the same name (ours or
// another program's, closed moments before) now and then refuses the next
// one at once with a communication error; asked again, it lets it in. A
// server that is not there is not asked again.
constexpr int CLIENT_OPEN_ATTEMPTS = 3;

bool IsRealTime(unsigned char byte) {
    return byte >= 0xF8;
}

// The client, its one port and the listing shared by both directions.
// Lifetime rules: the client exists from the first listing or opening on;
// the port exists between open and close, and close deactivates the client
// first, so the process callback never sees a port that goes away.
template <typename Interface>
class JackClient : public Interface {
public:
    JackClient(std::string client, unsigned long portFlags)
        : clientName(std::move(client)), portFlags(portFlags) {}

    unsigned int PortCount() override {
        const std::vector<std::string> names = Peers();
        return static_cast<unsigned int>(names.size());
    }

    std::string PortName(unsigned int number) override {
        const std::vector<std::string> names = Peers();
        if (number >= names.size()) {
            throw RtMidiError("no MIDI port number " + std::to_string(number),
                              RtMidiError::INVALID_PARAMETER);
        }
        return names[number];
    }

    void OpenPort(unsigned int number, const std::string& portName) override {
        const std::string peer = PortName(number);
        OpenOwnPort(portName);
        const char* ours = jack_port_name(port.load());
        const int failed = IsInput() ? jack_connect(client, peer.c_str(), ours)
                                     : jack_connect(client, ours, peer.c_str());
        if (failed != 0 && failed != EEXIST) {
            ClosePort();
            throw RtMidiError("cannot connect to " + peer, RtMidiError::DRIVER_ERROR);
        }
    }

    void OpenVirtualPort(const std::string& portName) override { OpenOwnPort(portName); }

    void ClosePort() override {
        jack_port_t* own = port.exchange(nullptr);
        if (client != nullptr && own != nullptr && !serverGone.load()) {
            jack_deactivate(client);  // returns once no process callback runs
            jack_port_unregister(client, own);
            active = false;
        }
    }

    ~JackClient() override { CloseClient(); }

protected:
    bool IsInput() const { return (portFlags & JackPortIsInput) != 0; }

    // Ends the client; safe when the server died (nothing is asked of it).
    void CloseClient() {
        ClosePort();
        if (client != nullptr) {
            if (!serverGone.load()) jack_deactivate(client);
            jack_client_close(client);
            client = nullptr;
        }
    }

    virtual int Process(jack_nframes_t frames) = 0;

    std::string clientName;
    unsigned long portFlags;
    jack_client_t* client = nullptr;
    std::atomic<jack_port_t*> port{nullptr};
    std::atomic<bool> serverGone{false};
    bool active = false;

private:
    void Connect() {
        if (client != nullptr) return;
        for (int attempt = 0; attempt < CLIENT_OPEN_ATTEMPTS; ++attempt) {
            jack_status_t status = jack_status_t(0);
            client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
            if (client != nullptr || (status & JackServerFailed) || !(status & JackServerError)) {
                break;
            }
        }
        if (client == nullptr) {
            throw RtMidiError("no JACK server to open a MIDI port on", RtMidiError::DRIVER_ERROR);
        }
        jack_set_process_callback(client, &JackClient::OnProcess, this);
        jack_on_shutdown(client, &JackClient::OnShutdown, this);
    }

    // The ports on the other side: sources for an input, destinations for an output.
    std::vector<std::string> Peers() {
        std::vector<std::string> names;
        try {
            Connect();
        } catch (const RtMidiError&) {
            return names;  // no server: no ports, as the library reports it
        }
        if (serverGone.load()) return names;
        const unsigned long peerFlags = IsInput() ? JackPortIsOutput : JackPortIsInput;
        const char** list = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, peerFlags);
        if (list == nullptr) return names;
        for (const char** name = list; *name != nullptr; ++name) names.emplace_back(*name);
        jack_free(list);
        return names;
    }

    void OpenOwnPort(const std::string& portName) {
        Connect();
        if (serverGone.load()) {
            throw RtMidiError("the JACK server has stopped", RtMidiError::DRIVER_ERROR);
        }
        if (port.load() != nullptr) ClosePort();
        jack_port_t* own =
            jack_port_register(client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, portFlags, 0);
        if (own == nullptr) {
            throw RtMidiError("cannot make JACK MIDI port " + portName, RtMidiError::DRIVER_ERROR);
        }
        port.store(own);
        if (!active && jack_activate(client) != 0) {
            ClosePort();
            throw RtMidiError("cannot activate JACK client " + clientName,
                              RtMidiError::DRIVER_ERROR);
        }
        active = true;
    }

    static int OnProcess(jack_nframes_t frames, void* self) {
        return static_cast<JackClient*>(self)->Process(frames);
    }
    static void OnShutdown(void* self) {
        static_cast<JackClient*>(self)->serverGone.store(true);
    }
};

// Ignore flags, as the library keeps them: SysEx, timing, active sensing.
constexpr unsigned char IGNORE_SYSEX = 0x01;
constexpr unsigned char IGNORE_TIMING = 0x02;
constexpr unsigned char IGNORE_SENSING = 0x04;

class JackMidiIn : public JackClient<MidiInClient> {
public:
    explicit JackMidiIn(const std::string& clientName)
        : JackClient(clientName, JackPortIsInput) {
        message.reserve(SYSEX_LIMIT);
    }
    ~JackMidiIn() override { CloseClient(); }

    // Set before the port opens: activating the client hands it to the
    // process callback.
    void SetCallback(Callback callback, void* userData) override {
        userCallback = callback;
        callbackData = userData;
    }

    void IgnoreTypes(bool sysex, bool timing, bool activeSensing) override {
        ignoreFlags.store((sysex ? IGNORE_SYSEX : 0) | (timing ? IGNORE_TIMING : 0) |
                          (activeSensing ? IGNORE_SENSING : 0));
    }

protected:
    int Process(jack_nframes_t frames) override {
        jack_port_t* own = port.load();
        if (own == nullptr) return 0;
        void* buffer = jack_port_get_buffer(own, frames);
        const jack_nframes_t cycleStart = jack_last_frame_time(client);
        const uint32_t count = jack_midi_get_event_count(buffer);
        for (uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0) continue;
            Take(event.buffer, event.size, cycleStart + event.time);
        }
        return 0;
    }

private:
    // One event's bytes. A SysEx may span several events; any status byte
    // other than a real-time one ends it, finished or not.
    void Take(const unsigned char* bytes, size_t size, jack_nframes_t frame) {
        size_t at = 0;
        while (at < size) {
            const unsigned char byte = bytes[at];
            if (inSysex) {
                if (IsRealTime(byte)) {
                    Deliver(&bytes[at], 1, frame);
                    ++at;
                    continue;
                }
                if (byte >= 0x80 && byte != 0xF7) {
                    inSysex = false;  // a new message: the unfinished SysEx is dropped
                    message.clear();
                    continue;
                }
                if (message.size() < SYSEX_LIMIT) {
                    message.push_back(byte);
                } else {
                    sysexTooLong = true;
                }
                ++at;
                if (byte == 0xF7) {
                    inSysex = false;
                    if (!sysexTooLong) Deliver(message.data(), message.size(), frame);
                    message.clear();
                }
                continue;
            }
            if (byte == 0xF0) {
                inSysex = true;
                sysexTooLong = false;
                message.clear();
                message.push_back(byte);
                ++at;
                continue;
            }
            // Any other message is the rest of the event, as JACK carries one
            // message per event.
            Deliver(&bytes[at], size - at, frame);
            return;
        }
    }

    void Deliver(const unsigned char* bytes, size_t size, jack_nframes_t frame) {
        if (size == 0 || bytes[0] < 0x80) return;  // data without a status
        const unsigned char status = bytes[0];
        const unsigned char flags = ignoreFlags.load();
        if ((status == 0xF0 && (flags & IGNORE_SYSEX)) ||
            ((status == 0xF1 || status == 0xF8) && (flags & IGNORE_TIMING)) ||
            (status == 0xFE && (flags & IGNORE_SENSING)))
            return;
        if (userCallback == nullptr) return;
        const jack_nframes_t rate = jack_get_sample_rate(client);
        const double delta =
            firstMessage || rate == 0 ? 0.0 : double(frame - lastFrame) / double(rate);
        firstMessage = false;
        lastFrame = frame;
        // A copy of our own for the callback: `message` may hold a SysEx being
        // gathered. Small messages fit the reserve and allocate nothing.
        delivered.assign(bytes, bytes + size);
        userCallback(delta, &delivered, callbackData);
    }

    Callback userCallback = nullptr;
    void* callbackData = nullptr;
    // Every kind ignored until told otherwise, as the library's objects start.
    std::atomic<unsigned char> ignoreFlags{IGNORE_SYSEX | IGNORE_TIMING | IGNORE_SENSING};

    std::vector<unsigned char> message;
    std::vector<unsigned char> delivered = std::vector<unsigned char>(SYSEX_LIMIT);
    bool inSysex = false;
    bool sysexTooLong = false;
    bool firstMessage = true;
    jack_nframes_t lastFrame = 0;
};

class JackMidiOut : public JackClient<MidiOutClient> {
public:
    explicit JackMidiOut(const std::string& clientName)
        : JackClient(clientName, JackPortIsOutput),
          queue(jack_ringbuffer_create(OUTPUT_QUEUE_BYTES)) {}
    ~JackMidiOut() override {
        CloseClient();
        jack_ringbuffer_free(queue);
    }

    // One producer at a time (the layer sends under its output lock); never
    // waits: no room or no server drops the message.
    void SendMessage(const unsigned char* bytes, size_t size) override {
        const uint32_t length = static_cast<uint32_t>(size);
        if (size == 0 || port.load() == nullptr || serverGone.load() ||
            jack_ringbuffer_write_space(queue) < sizeof(length) + size) {
            dropped.fetch_add(1);
            return;
        }
        jack_ringbuffer_write(queue, reinterpret_cast<const char*>(&length), sizeof(length));
        jack_ringbuffer_write(queue, reinterpret_cast<const char*>(bytes), size);
    }

    // No room in the buffer for the next cycle (the output cannot keep up)
    // or no server any more.
    uint64_t Dropped() const override { return dropped.load(); }

protected:
    int Process(jack_nframes_t frames) override {
        jack_port_t* own = port.load();
        if (own == nullptr) return 0;
        void* buffer = jack_port_get_buffer(own, frames);
        jack_midi_clear_buffer(buffer);
        uint32_t length = 0;
        while (jack_ringbuffer_read_space(queue) >= sizeof(length)) {
            jack_ringbuffer_peek(queue, reinterpret_cast<char*>(&length), sizeof(length));
            if (jack_ringbuffer_read_space(queue) < sizeof(length) + length) break;
            jack_midi_data_t* room = jack_midi_event_reserve(buffer, 0, length);
            if (room == nullptr) break;  // this cycle is full: the rest waits for the next
            jack_ringbuffer_read_advance(queue, sizeof(length));
            jack_ringbuffer_read(queue, reinterpret_cast<char*>(room), length);
        }
        return 0;
    }

private:
    jack_ringbuffer_t* queue;
    std::atomic<uint64_t> dropped{0};
};

}  // namespace

std::unique_ptr<MidiInClient> NewJackMidiIn(const std::string& clientName) {
    return std::make_unique<JackMidiIn>(clientName);
}

std::unique_ptr<MidiOutClient> NewJackMidiOut(const std::string& clientName) {
    return std::make_unique<JackMidiOut>(clientName);
}
