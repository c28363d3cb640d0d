#pragma once
// A JACK client that records two audio ports (by default system:monitor_1/2,
// which carry exactly what was played) into memory, for checking sample
// output value for value. It talks to JACK directly.

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <string>
#include <vector>

class JackAudioRecorder {
public:
    // Opens `name` on the default server (never starts one) and connects its
    // two inputs to `left` and `right`. Throws std::runtime_error.
    JackAudioRecorder(const std::string& name, const std::string& left = "system:monitor_1",
                      const std::string& right = "system:monitor_2", double seconds = 20.0);
    ~JackAudioRecorder();
    JackAudioRecorder(const JackAudioRecorder&) = delete;
    JackAudioRecorder& operator=(const JackAudioRecorder&) = delete;

    // Everything recorded so far, interleaved stereo; taken out of the recorder.
    std::vector<float> Take();
    int SampleRate() const;
    // Cycles the server reported as late (xruns) since the recorder opened.
    int Xruns() const { return xruns; }

private:
    static int OnProcess(jack_nframes_t frames, void* self);
    static int OnXrun(void* self);

    jack_client_t* client = nullptr;
    jack_port_t* ports[2] = {nullptr, nullptr};
    jack_ringbuffer_t* ring = nullptr;
    std::vector<float> taken;
    volatile int xruns = 0;
};
