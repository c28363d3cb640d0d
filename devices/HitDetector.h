#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "devices/HitVelocity.h"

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
    // How much a channel's floor creeps up per sample above it while the
    // threshold detection listens to the idle pads.
    static constexpr double FLOOR_STEP = 0.01;

    // Re-arm mask after a burst (see Run): the tail is watched over the last
    // TAIL_WINDOW samples of the scan, which spans at least one ring period
    // of a pad (rings of 100 Hz and up at 48 kHz).
    static constexpr int32_t TAIL_WINDOW = 256;
    // The mask starts this many times above the tail heard at the end of the
    // scan (never above the peak itself): room for ringing and for tails that
    // decay a little slower than they started.
    static constexpr float MASK_MARGIN = 2.0f;
    // A mask below this is no mask: no denormal sums through hours of silence.
    static constexpr float MASK_END = 1e-6f;
    // The mask falls at least this fast per sample (a tail of 200 ms at
    // 48 kHz, four times the longest pad), however slowly the tail seemed to
    // fall: a burst that hardly decays (a hum, not a drum) must not keep its
    // pad deaf, and a factor that rounds to 1 would never let go.
    static constexpr float MASK_SLOWEST_DECAY = 0.999896f;
    // A signal held above this share of the mask is close to it: a pad's own
    // tail of up to 50 ms stays under two thirds of it (see FollowUnderMask).
    static constexpr float MASK_APPROACH = 0.8f;
    // Crosstalk: a burst that starts or peaks within CROSSTALK_SAMPLES (about
    // 5 ms at 48 kHz) of a louder peak on another channel of the device, and
    // whose rise over its own pad's remaining tail stays below
    // CROSSTALK_SHARE of that peak, is the other pad's vibration picked up by
    // its neighbour, not a hit, unless the two channels are zones of one
    // track (the outlet knows the kit). The window is that wide because the
    // copy can ride on the pad's own ringing tail and cross its mask a crest
    // or two later.
    static constexpr int32_t CROSSTALK_SAMPLES = 256;
    static constexpr float CROSSTALK_SHARE = 0.25f;

    struct Channel {
        double noiseFloor = 0.0;  // full scale 1.0; at or below is silence
        float peak = 0.0f;        // 0.0 while no burst is in progress
        int32_t samplesSincePeak = 0;
        float tailLevel = 0.0f;    // highest sample of the scan's last TAIL_WINDOW samples
        int32_t tailDistance = 0;  // samples from the peak to that sample
        float mask = 0.0f;       // a new burst must rise this far above the floor; 0 when re-armed
        float maskDecay = 0.0f;  // per-sample factor of the mask
        float lastPeak = 0.0f;   // latest peak of this channel, kept after its burst
        int64_t lastPeakFrame = -1;  // frame of lastPeak
        // The burst before: a channel runs through a whole block before the
        // next channel does, so its neighbours may look back at it after it
        // began another one.
        float earlierPeak = 0.0f;
        int64_t earlierPeakFrame = -1;
        int64_t burstStartFrame = -1;  // frame of the burst's first sample
        float tailAtStart = 0.0f;      // what the mask allowed for the pad's own tail then
        int64_t humpFrame = -1;        // when the signal came close to the mask before it
        float follow = 0.0f;           // level held under the mask, falling at its rate
        int64_t approachFrame = -1;    // since when `follow` is close to the mask; -1: it is not
    };

    // Sizes every per-channel table and the outgoing message up front, so that
    // Run allocates nothing.
    HitDetector(int deviceIndex, std::string deviceName, int channelCount, HitOutlet* outlet);

    // Runs one block: `channels[ch][frame]`, one buffer per channel, as the
    // audio library delivers non-interleaved input. `detecting` raises the
    // floors (threshold detection). A null block is ignored.
    void Run(const float* const* channels, unsigned long frames, bool detecting);

    // The velocity of a hit level over a floor: 1..127, or 0 for no hit.
    static int Velocity(float hitLevel, double noiseFloor) {
        return HitVelocity(hitLevel, noiseFloor);
    }

    int ChannelCount() const { return static_cast<int>(channels.size()); }
    const Channel& GetChannel(int ch) const { return channels[ch]; }
    int DeviceIndex() const { return deviceIndex; }
    // The InputId of channel `ch`; false when the device index lies so far
    // out that no InputId names it.
    bool InputId(int ch, int& inputId) const;
    const std::string& DeviceName() const { return deviceName; }

    // Scratch values of the hit being examined, kept per stream.
    float hitLevel = 0.0f;
    float sampleLevel = 0.0f;

private:
    void ReportHit(int ch);
    void ArmMask(Channel& c) const;
    static void FollowUnderMask(Channel& c, float x, int64_t at);
    // Fills `louder` with the inputs whose louder peaks make the burst of
    // `ch` look like their crosstalk.
    void FindLouderNeighbours(int ch);

    int deviceIndex;
    std::string deviceName;
    HitOutlet* outlet;
    std::vector<Channel> channels;
    std::vector<unsigned char> message;
    std::vector<int> louder;  // room for every channel, so filling it never allocates
    int64_t frame = 0;        // frames run since the detector was made
};
