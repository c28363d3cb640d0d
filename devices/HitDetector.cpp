#include "devices/HitDetector.h"

#include <algorithm>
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

// Re-arming after a hit. A piezo does not fall silent when its burst ends:
// its tail decays exponentially (a few to 50 ms) and rings, and with a floor
// near zero every tail sample after the scan would start a new burst whose
// "peak" is the tail itself: one or two faint ghost notes 21 and 42 ms after
// each hit. So, as drum modules mask retriggers, a channel whose burst ended
// starts a new one only with a sample above its mask. The mask starts at
// MASK_MARGIN times the tail heard in the last TAIL_WINDOW samples of the
// scan (at most the peak) and falls at the rate the tail itself fell from
// the peak over the scan, measured over the whole scan so that the estimate
// is never faster than the tail. A short tail thus re-arms the pad almost at
// once (fast soft notes stay playable); a long ringing one keeps it masked
// exactly as long as its own decay needs. A silent end of the scan leaves no
// mask at all, so clean bursts are found exactly as before.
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
            if (c.mask > 0.0f) {
                c.mask *= c.maskDecay;
                if (c.mask < MASK_END) c.mask = 0.0f;
            }
            if (x > c.noiseFloor) {
                if (detecting) c.noiseFloor += FLOOR_STEP;
                if (x >= c.peak && (c.peak > 0.0f || x > c.mask)) {
                    if (c.peak == 0.0f) {
                        c.burstStartFrame = frame + static_cast<int64_t>(i);
                        c.tailAtStart = c.mask / MASK_MARGIN;
                        c.earlierPeak = c.lastPeak;
                        c.earlierPeakFrame = c.lastPeakFrame;
                    }
                    c.peak = x;
                    c.samplesSincePeak = 0;
                    c.tailLevel = 0.0f;
                    c.lastPeak = x;
                    c.lastPeakFrame = frame + static_cast<int64_t>(i);
                    continue;
                }
            }
            // Counting only inside a burst keeps the counter bounded: in hours of
            // silence it would otherwise run past the int32 range.
            if (c.peak > 0.0f) {
                ++c.samplesSincePeak;
                if (c.samplesSincePeak > HIT_SCAN_SAMPLES - TAIL_WINDOW && x > c.tailLevel)
                    c.tailLevel = x;
                if (c.samplesSincePeak > HIT_SCAN_SAMPLES) ReportHit(ch);
            }
        }
    }
    frame += static_cast<int64_t>(frames);
}

void HitDetector::ArmMask(Channel& c) const {
    if (!(c.tailLevel > 0.0f) || !(c.peak > 0.0f)) {
        c.mask = 0.0f;
        return;
    }
    c.mask = std::min(c.peak, MASK_MARGIN * c.tailLevel);
    const double fall = static_cast<double>(c.tailLevel) / c.peak;
    c.maskDecay = static_cast<float>(std::pow(fall, 1.0 / (HIT_SCAN_SAMPLES + 1)));
}

// A pad's hit shakes its neighbours: they hear a weaker copy at the same
// moment, maybe on top of what is left of their own last hit. Their own
// bursts then start or peak close to the louder peak, and rise far less
// above their own tail than that peak.
bool HitDetector::IsCrosstalk(int ch) const {
    const Channel& c = channels[ch];
    const float rise = c.peak - c.tailAtStart;
    auto near = [](int64_t a, int64_t b) {
        return a - b <= CROSSTALK_SAMPLES && b - a <= CROSSTALK_SAMPLES;
    };
    auto louderNear = [&](float peak, int64_t at) {
        return at >= 0 && (near(at, c.lastPeakFrame) || near(at, c.burstStartFrame)) &&
               rise < CROSSTALK_SHARE * peak;
    };
    for (int other = 0; other < ChannelCount(); ++other) {
        const Channel& o = channels[other];
        if (other != ch && (louderNear(o.lastPeak, o.lastPeakFrame) ||
                            louderNear(o.earlierPeak, o.earlierPeakFrame)))
            return true;
    }
    return false;
}

void HitDetector::ReportHit(int ch) {
    Channel& c = channels[ch];
    hitLevel = c.peak;
    if (outlet != nullptr && !IsCrosstalk(ch)) {
        const int inputId = INPUT_ID_AUDIO + deviceIndex * INPUT_ID_DEVICE_STEP + ch;
        message[0] = static_cast<unsigned char>(deviceIndex & 0xFF);
        message[1] = static_cast<unsigned char>(ch & 0xFF);
        hitLevel =
            outlet->ReportHit(inputId, c.peak, c.noiseFloor, deviceName, deviceIndex, message);
    }
    ArmMask(c);
    c.peak = 0.0f;
    c.samplesSincePeak = 0;
    c.tailLevel = 0.0f;
}
