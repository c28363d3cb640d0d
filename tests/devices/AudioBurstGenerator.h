#pragma once
// A JACK client that plays drum bursts into the program's audio input, for
// tests and benchmarks. Its output ports are the input channels of an audio
// device named after the client. Bursts are laid out in frames from the cycle
// in which Play is first seen, so every burst's peak has a known JACK frame.

#include <jack/jack.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "TriggerShape.h"

struct Burst {
    int channel;
    float peak;
    int64_t offset;  // frames after the start of the series
    // 0: a clean burst (a short linear ring). Else a real trigger's hit: an
    // exponential tail of this time constant, in frames (TriggerShape).
    double decayFrames = 0.0;
    double ringCycleFrames = 0.0;  // ringing of the tail; 0 for none
    // The neighbouring pad (the other channel of two) hears a copy this
    // much weaker, CROSS_DELAY frames later.
    float crossShare = 0.0f;
};

class AudioBurstGenerator {
public:
    // The rise reaches the peak on its RISE_FRAMES-th sample; the ring after it
    // stays below the peak.
    static constexpr int RISE_FRAMES = 8;
    static constexpr int RING_FRAMES = 300;
    static constexpr int CROSS_DELAY = 12;
    // The host interface under which the audio library lists the generator.
    static constexpr const char* HOST_API = "JACK Audio Connection Kit";

    // Opens client `name` with `channels` output ports (never starts a server).
    // Throws std::runtime_error.
    AudioBurstGenerator(const std::string& name, int channels);
    ~AudioBurstGenerator();
    AudioBurstGenerator(const AudioBurstGenerator&) = delete;
    AudioBurstGenerator& operator=(const AudioBurstGenerator&) = delete;

    // Starts the series at the next cycle, then wait for Done. Another call
    // ends the series in play and starts the new one.
    // The bursts must be in order of their offsets.
    void Play(const std::vector<Burst>& bursts);
    bool Done() const { return done.load(); }
    // From the next cycle on, every port carries the hiss of a real input
    // (InputNoise within +-amplitude of `draws` uniform draws, its own on each
    // port) under whatever it plays, series or none; 0 stops it. Set it before
    // the program opens its inputs to have the hiss there from before the
    // floors are learned.
    void SetNoise(float amplitude, int draws = InputNoise::PREAMP_DRAWS) {
        noiseDraws.store(draws);
        noise.store(amplitude);
    }
    // JACK frame of each burst's peak (its last rise), once Done.
    std::vector<int64_t> PeakFrames() const;
    // JACK frame time of a CLOCK_MONOTONIC time in nanoseconds.
    int64_t FrameAt(int64_t monotonicNs) const;
    jack_nframes_t SampleRate() const { return jack_get_sample_rate(client); }
    jack_nframes_t Period() const { return jack_get_buffer_size(client); }
    const std::string& Name() const { return name; }

private:
    static int OnProcess(jack_nframes_t frames, void* self);
    float SampleAt(int channel, int64_t frame) const;
    static int64_t Length(const Burst& burst);

    std::string name;
    jack_client_t* client = nullptr;
    std::vector<jack_port_t*> ports;
    std::vector<Burst> series;
    int64_t seriesEnd = 0;
    int64_t longest = 0;   // frames of the longest burst, its copy included
    size_t firstLive = 0;  // process thread: bursts before it have ended
    std::atomic<bool> playing{false};
    std::atomic<bool> done{false};
    std::atomic<int64_t> startFrame{-1};
    std::atomic<uint64_t> cycles{0};
    std::atomic<float> noise{0.0f};
    std::atomic<int> noiseDraws{InputNoise::PREAMP_DRAWS};
    std::vector<uint32_t> noiseState;  // process thread: one generator per port
};
