#pragma once
#include <cstdint>
#include <string>
#include <vector>

class HitOutlet;

// Peak detector for the drum triggers of one input device: every channel keeps
// its own noise floor and the burst in progress. A hit is the highest absolute
// sample of a burst above the floor, reported once the signal has not risen
// for more than HIT_SCAN_SAMPLES samples. Plain class: the audio input
// callback feeds it blocks, tests feed it synthetic ones.
class HitDetector {
public:
    // A burst ends after this many samples without a new peak (so the hit goes
    // out on the 1001st sample after the last rise): long enough to ride over
    // the ringing of a piezo pad, short enough (about 21 ms at 48 kHz) to play.
    static constexpr int32_t HIT_SCAN_SAMPLES = 1000;
    // Hit level that maps to full velocity: the default pre-gain of 500 % turns
    // a full-scale peak (1.0) into 5.0.
    static constexpr double HIT_LEVEL_SCALE = 5.0;
    // How much a channel's floor creeps up per sample above it while the
    // threshold detection listens to the idle pads.
    static constexpr double FLOOR_STEP = 0.01;

    struct Channel {
        double noiseFloor = 0.0;  // full scale 1.0; at or below is silence
        float peak = 0.0f;        // 0.0 while no burst is in progress
        int32_t samplesSincePeak = 0;
    };

    // Sizes every per-channel table and the outgoing message up front, so that
    // Run allocates nothing.
    HitDetector(int deviceIndex, std::string deviceName, int channelCount, HitOutlet* outlet);

    // Runs one block: `channels[ch][frame]`, one buffer per channel, as the
    // audio library delivers non-interleaved input. `detecting` raises the
    // floors (threshold detection). A null block is ignored.
    void Run(const float* const* channels, unsigned long frames, bool detecting);

    // The velocity of a hit level over a floor: 1..127, or 0 for no hit.
    static int Velocity(float hitLevel, double noiseFloor);

    int ChannelCount() const { return static_cast<int>(channels.size()); }
    const Channel& GetChannel(int ch) const { return channels[ch]; }
    int DeviceIndex() const { return deviceIndex; }
    const std::string& DeviceName() const { return deviceName; }

    // Scratch values of the hit being examined, kept per stream.
    float hitLevel = 0.0f;
    float sampleLevel = 0.0f;

private:
    void ReportHit(int ch);

    int deviceIndex;
    std::string deviceName;
    HitOutlet* outlet;
    std::vector<Channel> channels;
    std::vector<unsigned char> message;
};
