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
      message(3, 0) {
    louder.reserve(channels.size());
}

// Re-arming after a hit. A piezo does not fall silent when its burst ends:
// its tail decays exponentially (a few to 50 ms) and rings, and with a floor
// near zero every tail sample after the scan would start a new burst whose
// "peak" is the tail itself: one or two faint ghost notes 21 and 42 ms after
// each hit. So, as drum modules mask retriggers, a channel whose burst ended
// starts a new one only with a sample above its mask. The mask starts at
// MASK_MARGIN times the tail heard in the last TAIL_WINDOW samples of the
// scan (at most the peak) and falls at the rate the tail itself fell from
// the peak to that sample. A short tail thus re-arms the pad almost at once
// (fast soft notes stay playable); a long ringing one keeps it masked as long
// as its own decay needs, and a soft note over what is left of an accent's
// tail plays. A silent end of the scan, or one that only the noise under the
// floor fills, leaves no mask at all, so clean bursts are found exactly as
// before.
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
                if (c.peak == 0.0f) FollowUnderMask(c, x, frame + static_cast<int64_t>(i));
            } else if (c.peak == 0.0f) {
                // Without a mask there is nothing to come close to: a burst
                // from now on begins where it crosses the floor.
                c.approachFrame = -1;
            }
            if (x > c.noiseFloor) {
                if (detecting) c.noiseFloor += FLOOR_STEP;
                // The mask stands on the floor: a tail that has sunk into the
                // noise still has the noise on top of it.
                if (x >= c.peak && (c.peak > 0.0f || x - c.noiseFloor > c.mask)) {
                    if (c.peak == 0.0f) {
                        c.burstStartFrame = frame + static_cast<int64_t>(i);
                        c.humpFrame = c.approachFrame >= 0 ? c.approachFrame : c.burstStartFrame;
                        c.tailAtStart = c.mask / MASK_MARGIN;
                        c.earlierPeak = c.lastPeak;
                        c.earlierPeakFrame = c.lastPeakFrame;
                    }
                    c.peak = x;
                    c.samplesSincePeak = 0;
                    c.tailLevel = 0.0f;
                    c.tailDistance = 0;
                    c.lastPeak = x;
                    c.lastPeakFrame = frame + static_cast<int64_t>(i);
                    continue;
                }
            }
            // Counting only inside a burst keeps the counter bounded: in hours of
            // silence it would otherwise run past the int32 range.
            if (c.peak > 0.0f) {
                ++c.samplesSincePeak;
                // Only what rises above the floor is the pad's tail: the noise
                // the floor was learned from must not hold the pad masked.
                if (c.samplesSincePeak > HIT_SCAN_SAMPLES - TAIL_WINDOW && x > c.tailLevel &&
                    x > c.noiseFloor) {
                    c.tailLevel = x;
                    c.tailDistance = c.samplesSincePeak;
                }
                if (c.samplesSincePeak > HIT_SCAN_SAMPLES) ReportHit(ch);
            }
        }
    }
    frame += static_cast<int64_t>(frames);
}

// Under the mask a pad's own tail keeps its distance from it, as both fall
// at the tail's rate. A neighbour's copy arriving on top of the tail closes
// the distance at once and then falls with the tail too, so it may cross the
// mask only much later, by a crest or a little noise. The follower (the
// level above the floor, held and falling at the mask's rate) shows when the
// signal came close to the mask, and that is when such a burst really began.
// The mark lives with the mask: on the sample the mask runs out a signal that
// was close may still cross it, but nothing comes close to a mask of zero,
// and the next sample without a mask clears the mark (see Run). A mark left
// behind would date a hit long after, on a pad of its own, back to whatever
// neighbour peaked when the mask ended.
void HitDetector::FollowUnderMask(Channel& c, float x, int64_t at) {
    c.follow = std::max(x - static_cast<float>(c.noiseFloor), c.follow * c.maskDecay);
    if (c.mask == 0.0f) return;
    if (!(c.follow > MASK_APPROACH * c.mask))
        c.approachFrame = -1;
    else if (c.approachFrame < 0)
        c.approachFrame = at;
}

void HitDetector::ArmMask(Channel& c) const {
    c.follow = 0.0f;
    c.approachFrame = -1;
    // While the floors are learned a floor can climb past a tail heard a
    // moment before (or past the burst's peak itself): what is under the
    // floor now is silence, and leaves no mask.
    if (!(c.tailLevel > c.noiseFloor) || !(c.peak > c.tailLevel) || c.tailDistance <= 0) {
        c.mask = 0.0f;
        return;
    }
    // The tail fell from the peak to tailLevel over tailDistance samples (not
    // over the whole scan: the loudest sample of the window is near its
    // start), and the mask falls at that rate, so that it follows the tail
    // it measured.
    const double fall = static_cast<double>(c.tailLevel) / c.peak;
    const double perSample = std::pow(fall, 1.0 / c.tailDistance);
    c.maskDecay = std::min(static_cast<float>(perSample), MASK_SLOWEST_DECAY);
    c.mask = std::min(c.peak, MASK_MARGIN * c.tailLevel);
}

// A pad's hit shakes its neighbours: they hear a weaker copy at the same
// moment, maybe on top of what is left of their own last hit. Their own
// bursts then start or peak close to the louder peak, and rise far less
// above their own tail than that peak. The same holds for the rim sensor of
// a pad struck on the head, which is why the outlet, knowing which inputs
// are zones of one track, makes the decision.
void HitDetector::FindLouderNeighbours(int ch) {
    louder.clear();
    const Channel& c = channels[ch];
    const float rise = c.peak - c.tailAtStart;
    auto near = [](int64_t a, int64_t b) {
        return a - b <= CROSSTALK_SAMPLES && b - a <= CROSSTALK_SAMPLES;
    };
    auto louderNear = [&](float peak, int64_t at) {
        return at >= 0 &&
               (near(at, c.lastPeakFrame) || near(at, c.burstStartFrame) ||
                near(at, c.humpFrame)) &&
               rise < CROSSTALK_SHARE * peak;
    };
    for (int other = 0; other < ChannelCount(); ++other) {
        const Channel& o = channels[other];
        int otherId = 0;
        if (other != ch && InputId(other, otherId) &&
            (louderNear(o.lastPeak, o.lastPeakFrame) ||
             louderNear(o.earlierPeak, o.earlierPeakFrame)))
            louder.push_back(otherId);
    }
}

bool HitDetector::InputId(int ch, int& inputId) const {
    return DeviceInputId(INPUT_ID_AUDIO, deviceIndex, ch, inputId);
}

void HitDetector::ReportHit(int ch) {
    Channel& c = channels[ch];
    hitLevel = c.peak;
    // A device so far out that no InputId names its channel plays no zone:
    // its hit goes nowhere rather than onto another input's id.
    int inputId = 0;
    if (outlet != nullptr && InputId(ch, inputId)) {
        FindLouderNeighbours(ch);
        message[0] = static_cast<unsigned char>(deviceIndex & 0xFF);
        message[1] = static_cast<unsigned char>(ch & 0xFF);
        hitLevel = outlet->ReportHit(inputId, c.peak, c.noiseFloor, deviceName, deviceIndex,
                                     message, louder);
    }
    ArmMask(c);
    c.peak = 0.0f;
    c.samplesSincePeak = 0;
    c.tailLevel = 0.0f;
    c.tailDistance = 0;
}
