#pragma once
// The floor under any MIDI path through JACK, for tests and benchmarks: one
// client that copies every event of its input to its output, at the same
// offset, inside the same process callback. Whatever it receives in a cycle
// leaves in that cycle. It talks to JACK directly.

#include <jack/jack.h>

#include <string>

class JackMidiPassThrough {
public:
    // Opens client `name` on the default server (never starts one) with
    // ports "in" and "out", and starts it. Throws std::runtime_error.
    explicit JackMidiPassThrough(const std::string& name);
    ~JackMidiPassThrough();
    JackMidiPassThrough(const JackMidiPassThrough&) = delete;
    JackMidiPassThrough& operator=(const JackMidiPassThrough&) = delete;

    // Full JACK names ("client:port").
    std::string InputName() const { return jack_port_name(input); }
    std::string OutputName() const { return jack_port_name(output); }

private:
    static int OnProcess(jack_nframes_t frames, void* self);

    jack_client_t* client = nullptr;
    jack_port_t* input = nullptr;
    jack_port_t* output = nullptr;
};
