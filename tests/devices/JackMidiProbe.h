#pragma once
// A small JACK client for tests and benchmarks: MIDI sender ports whose
// messages leave at the next process cycle, receiver ports that record what
// arrives with the time it arrived, and waiting for messages with a timeout.
// It talks to JACK directly, never through the code under test.

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct ProbeMessage {
    std::vector<unsigned char> bytes;
    int64_t timeNs = 0;  // CLOCK_MONOTONIC when the cycle that carried it ran
    int64_t frame = 0;   // JACK frame it left or arrived at: cycle start + event offset
};

class JackMidiProbe {
public:
    // Opens client `name` on the default server (never starts one), with
    // the given sender and receiver port names. Throws std::runtime_error.
    JackMidiProbe(const std::string& name, const std::vector<std::string>& senders,
                  const std::vector<std::string>& receivers);
    ~JackMidiProbe();
    JackMidiProbe(const JackMidiProbe&) = delete;
    JackMidiProbe& operator=(const JackMidiProbe&) = delete;

    // A client name unique to this process: prefix + pid.
    static std::string UniqueName(const std::string& prefix);
    static int64_t NowNs();

    jack_nframes_t SampleRate() const { return jack_get_sample_rate(client); }
    jack_nframes_t Period() const { return jack_get_buffer_size(client); }
    // Runs `action` inside the probe's next process cycle, before its ports
    // are served, and returns the first frame of that cycle: what the action
    // starts is stamped in the frames its arrivals are counted in, whatever
    // the wall clock did around an overrun. -1 when no cycle ran within
    // `timeout` (the action then has not run). The action runs on JACK's
    // thread: keep it short.
    int64_t RunInNextCycle(const std::function<void()>& action,
                           std::chrono::milliseconds timeout = std::chrono::seconds(2));
    // Overruns (xruns) the server reported since the probe opened.
    int Xruns() const { return xruns.load(); }

    // Full JACK name ("client:port") of a sender or receiver.
    std::string SenderName(std::size_t sender) const;
    std::string ReceiverName(std::size_t receiver) const;

    // Full names of every MIDI port on the server that sends (sources) or
    // receives (destinations), whoever owns it.
    std::vector<std::string> MidiPorts(bool sources);
    // Connects two ports by full name; false when JACK refuses.
    bool Connect(const std::string& source, const std::string& destination);

    // Queues one message on a sender (at most 15 bytes), to leave `offset`
    // frames into the next cycle (kept within the cycle and after the
    // message before it); false when the queue is full.
    bool Send(std::size_t sender, const std::vector<unsigned char>& bytes,
              jack_nframes_t offset = 0);
    // Waits until a sender or receiver is connected to some port and the
    // server has run two more cycles, so that the new connection carries what
    // is sent next. False when that does not happen within the timeout.
    bool WaitConnected(bool sender, std::size_t index, std::chrono::milliseconds timeout);
    // Every message a sender has put out so far, with the time it left.
    std::vector<ProbeMessage> Sent(std::size_t sender);
    // Every message a receiver has got so far, in order of arrival.
    std::vector<ProbeMessage> Received(std::size_t receiver);
    // Waits until a receiver holds at least `count` messages or the timeout
    // passes; returns what it holds then.
    std::vector<ProbeMessage> WaitFor(std::size_t receiver, std::size_t count,
                                      std::chrono::milliseconds timeout);
    // Waits for the given time and returns what arrived meanwhile, for
    // checks that nothing (more) comes.
    std::vector<ProbeMessage> CollectFor(std::size_t receiver, std::chrono::milliseconds time);
    void ClearReceived(std::size_t receiver);

private:
    struct Record {
        int64_t timeNs;
        int64_t frame;
        uint32_t offset;
        uint8_t size;
        unsigned char bytes[15];
    };
    struct Port {
        jack_port_t* port = nullptr;
        jack_ringbuffer_t* queue = nullptr;  // senders: messages waiting for a cycle
        jack_ringbuffer_t* log = nullptr;    // what left (senders) or arrived (receivers)
        std::vector<ProbeMessage> logged;    // the log, drained on the test's side
    };

    static int OnProcess(jack_nframes_t frames, void* self);
    static void Log(Port& port, const unsigned char* bytes, std::size_t size, int64_t timeNs,
                    int64_t frame);
    std::vector<ProbeMessage> Drain(Port& port);

    jack_client_t* client = nullptr;
    std::vector<Port> senders;
    std::vector<Port> receivers;
    std::mutex drainLock;
    std::atomic<uint64_t> cycles{0};
    std::atomic<const std::function<void()>*> cycleAction{nullptr};
    std::atomic<int64_t> actionFrame{-1};
    std::atomic<int> xruns{0};
};
