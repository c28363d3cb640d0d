/*
 * Records two JACK input ports for tests. The process callback copies each frame as an interleaved
 * left/right pair of floats into a ring buffer, and Take moves everything collected so far into a
 * vector for the test. The ring is sized for the requested seconds, and frames that do not fit are
 * dropped. Xruns are counted for the test to check.
 */
#include "JackAudioRecorder.h"

#include <stdexcept>

JackAudioRecorder::JackAudioRecorder(const std::string& name, const std::string& left,
                                     const std::string& right, double seconds) {
    jack_status_t status{};
    client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (client == nullptr) throw std::runtime_error("no JACK server for " + name);
    // Room for seconds × rate frames of two floats each: 2 s at 48000 Hz is 768000 bytes.
    const size_t bytes =
        static_cast<size_t>(seconds * jack_get_sample_rate(client)) * 2 * sizeof(float);
    ring = jack_ringbuffer_create(bytes);
    for (int i = 0; i < 2; ++i) {
        const std::string port = i == 0 ? "left" : "right";
        ports[i] =
            jack_port_register(client, port.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (ports[i] == nullptr) throw std::runtime_error("cannot register " + port);
    }
    jack_set_process_callback(client, OnProcess, this);
    jack_set_xrun_callback(client, OnXrun, this);
    if (jack_activate(client) != 0) throw std::runtime_error("cannot activate " + name);
    if (jack_connect(client, left.c_str(), jack_port_name(ports[0])) != 0 ||
        jack_connect(client, right.c_str(), jack_port_name(ports[1])) != 0)
        throw std::runtime_error("cannot connect the recorder to " + left);
}

// Deactivating first stops the process callback before the ring it writes to is freed.
JackAudioRecorder::~JackAudioRecorder() {
    if (client != nullptr) {
        jack_deactivate(client);
        jack_client_close(client);
    }
    if (ring != nullptr) jack_ringbuffer_free(ring);
}

int JackAudioRecorder::OnProcess(jack_nframes_t frames, void* self) {
    auto* recorder = static_cast<JackAudioRecorder*>(self);
    const auto* left = static_cast<const float*>(jack_port_get_buffer(recorder->ports[0], frames));
    const auto* right = static_cast<const float*>(jack_port_get_buffer(recorder->ports[1], frames));
    for (jack_nframes_t f = 0; f < frames; ++f) {
        // Space is checked for a whole pair, so a full ring never splits left from right; the rest
        // of the cycle is dropped.
        if (jack_ringbuffer_write_space(recorder->ring) < 2 * sizeof(float)) break;
        const float frame[2] = {left[f], right[f]};
        jack_ringbuffer_write(recorder->ring, reinterpret_cast<const char*>(frame), sizeof frame);
    }
    return 0;
}

int JackAudioRecorder::OnXrun(void* self) {
    auto* recorder = static_cast<JackAudioRecorder*>(self);
    recorder->xruns = recorder->xruns + 1;
    return 0;
}

std::vector<float> JackAudioRecorder::Take() {
    // Rounded down to whole floats, so a partial value is never read.
    const size_t bytes = jack_ringbuffer_read_space(ring) / sizeof(float) * sizeof(float);
    const size_t before = taken.size();
    taken.resize(before + bytes / sizeof(float));
    jack_ringbuffer_read(ring, reinterpret_cast<char*>(taken.data() + before), bytes);
    std::vector<float> out;
    // The swap hands back the samples and leaves taken empty for the next call.
    out.swap(taken);
    return out;
}

int JackAudioRecorder::SampleRate() const {
    return static_cast<int>(jack_get_sample_rate(client));
}
