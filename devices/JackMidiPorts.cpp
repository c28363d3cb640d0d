#include "devices/JackMidiPorts.h"

#include "devices/JackMidiHub.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Room for the messages of several cycles, far more than one period carries.
constexpr size_t OUTPUT_QUEUE_BYTES = 64 * 1024;
// Longest SysEx an input passes on; longer ones are dropped whole (their
// bytes would need memory the process callback must not ask for).
constexpr size_t SYSEX_LIMIT = 8192;
bool IsRealTime(unsigned char byte) {
    return byte >= 0xF8;
}

// One MIDI object: the listing shared by both directions and its one port,
// both on the program's shared JACK client (JackMidiHub.h).
// Lifetime rules: the object takes its share of the client on the first
// listing or opening; the port exists between open and close, and close
// returns only once the process callback no longer serves it.
template <typename Interface>
class JackClient : public Interface, protected JackMidiHub::Port {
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
        const std::string ours = jack_port_name(port.load());
        const int failed = IsInput() ? hub->ConnectPorts(peer, ours) : hub->ConnectPorts(ours, peer);
        if (failed != 0 && failed != EEXIST) {
            ClosePort();
            throw RtMidiError("cannot connect to " + peer, RtMidiError::DRIVER_ERROR);
        }
    }

    void OpenVirtualPort(const std::string& portName) override { OpenOwnPort(portName); }

    void ClosePort() override {
        jack_port_t* own = port.exchange(nullptr);
        if (own != nullptr) hub->Unregister(own, this);
    }

protected:
    bool IsInput() const { return (portFlags & JackPortIsInput) != 0; }
    jack_client_t* Client() const { return hub->Client(); }
    // Only once a port opened: the object's share of the client is set then.
    bool ServerGone() const { return hub->ServerGone(); }

    std::string clientName;
    unsigned long portFlags;
    std::atomic<jack_port_t*> port{nullptr};

private:
    // The shared client, taken on first use and kept for the object's life:
    // once its server stops, so does this object.
    JackMidiHub& Hub() {
        if (!hub) hub = JackMidiHub::Shared(clientName);
        return *hub;
    }

    // The ports on the other side: sources for an input, destinations for an output.
    std::vector<std::string> Peers() {
        return Hub().PortNames(IsInput() ? JackPortIsOutput : JackPortIsInput);
    }

    void OpenOwnPort(const std::string& portName) {
        JackMidiHub& shared = Hub();
        if (port.load() != nullptr) ClosePort();
        port.store(shared.Register(portName, portFlags, this));
    }

    std::shared_ptr<JackMidiHub> hub;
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
    ~JackMidiIn() override { ClosePort(); }

    // Set before the port opens: registering the port hands it to the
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
    void Serve(jack_nframes_t frames) override {
        jack_port_t* own = port.load();
        if (own == nullptr) return;
        void* buffer = jack_port_get_buffer(own, frames);
        const uint32_t count = jack_midi_get_event_count(buffer);
        if (count == 0) return;
        const jack_nframes_t cycleStart = jack_last_frame_time(Client());
        for (uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0) continue;
            Take(event.buffer, event.size, cycleStart + event.time);
        }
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
        const jack_nframes_t rate = jack_get_sample_rate(Client());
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
        ClosePort();
        jack_ringbuffer_free(queue);
    }

    // One producer at a time (the layer sends under its output lock); never
    // waits: no room or no server drops the message.
    void SendMessage(const unsigned char* bytes, size_t size) override {
        const uint32_t length = static_cast<uint32_t>(size);
        if (size == 0 || port.load() == nullptr || ServerGone() ||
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
    void Serve(jack_nframes_t frames) override {
        jack_port_t* own = port.load();
        if (own == nullptr) return;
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
