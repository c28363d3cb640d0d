#include "devices/HitDetector.h"

#include <cmath>
#include <utility>

#include "devices/HitOutlet.h"
#include "engine/Process.h"

HitDetector::HitDetector(int deviceIndex, std::string deviceName, int channelCount,
                         HitOutlet* outlet)
    : deviceIndex(deviceIndex),
      deviceName(std::move(deviceName)),
      outlet(outlet),
      channels(channelCount > 0 ? channelCount : 0),
      message(3, 0) {}

void HitDetector::Run(const float* const* input, unsigned long frames, bool detecting) {
    if (input == nullptr) return;
    const int count = ChannelCount();
    for (int ch = 0; ch < count; ++ch) {
        const float* samples = input[ch];
        if (samples == nullptr) continue;
        Channel& c = channels[ch];
        for (unsigned long i = 0; i < frames; ++i) {
            const float x = std::fabs(samples[i]);
            sampleLevel = x;
            if (x > c.noiseFloor) {
                if (detecting) c.noiseFloor += FLOOR_STEP;
                if (x >= c.peak) {
                    c.peak = x;
                    c.samplesSincePeak = 0;
                    continue;
                }
            }
            // Counting only inside a burst keeps the counter bounded: in hours of
            // silence it would otherwise run past the int32 range.
            if (c.peak > 0.0f) {
                ++c.samplesSincePeak;
                if (c.samplesSincePeak > HIT_SCAN_SAMPLES) ReportHit(ch);
            }
        }
    }
}

int HitDetector::Velocity(float level, double noiseFloor) {
    // A floor at full scale or above (clipping noise heard while learning)
    // leaves no range to map: no hit, and no division by zero or a negative.
    if (!(noiseFloor < 1.0)) return 0;
    const double ratio =
        (level - HIT_LEVEL_SCALE * noiseFloor) / (HIT_LEVEL_SCALE - HIT_LEVEL_SCALE * noiseFloor);
    const double v = ((ratio * 100) * 127) / 100;
    // Limit before converting: a huge or non-finite level must not reach an
    // out-of-range float-to-int conversion.
    if (!(v >= 1.0)) return 0;
    if (v >= 127.0) return 127;
    return static_cast<int>(v);
}

void HitDetector::ReportHit(int ch) {
    Channel& c = channels[ch];
    hitLevel = c.peak;
    if (outlet != nullptr) {
        hitLevel =
            outlet->ZoneHitLevel(INPUT_ID_AUDIO + deviceIndex * INPUT_ID_DEVICE_STEP + ch, c.peak);
    }
    const int v = Velocity(hitLevel, c.noiseFloor);
    if (v > 0 && outlet != nullptr) {
        message[0] = static_cast<unsigned char>(deviceIndex & 0xFF);
        message[1] = static_cast<unsigned char>(ch & 0xFF);
        message[2] = static_cast<unsigned char>(v);
        outlet->SendHit(deviceName, deviceIndex, message);
    }
    c.peak = 0.0f;
    c.samplesSincePeak = 0;
}
