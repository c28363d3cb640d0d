#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "AudioHitRecorder.h"
#include "TriggerShape.h"
#include "devices/HitDetector.h"
#include "engine/Process.h"

namespace {

constexpr long kScan = HitDetector::HIT_SCAN_SAMPLES;

// A multi-channel signal, fed to a detector in blocks of a chosen size.
struct Signal {
    explicit Signal(int channels, long frames) : data(channels, std::vector<float>(frames, 0.0f)) {}
    // A drum burst: rises to `peak` over `rise` samples, then rings down over
    // `decay` samples (alternating sign, like a piezo). Returns the frame of the
    // last rise (the peak).
    long Burst(int ch, long start, float peak, long rise = 20, long decay = 400) {
        for (long i = 0; i < rise; ++i) data[ch][start + i] = peak * float(i + 1) / float(rise);
        for (long i = 1; i <= decay; ++i) {
            const float a = peak * float(decay - i) / float(decay + 1);
            data[ch][start + rise - 1 + i] = (i % 2 ? -a : a) * 0.9f;
        }
        return start + rise - 1;
    }
    long Frames() const { return long(data[0].size()); }
    std::vector<std::vector<float>> data;
};

void Feed(HitDetector& d, AudioHitRecorder& rec, const Signal& s, long block,
          bool detecting = false) {
    std::vector<const float*> ptr(s.data.size());
    for (long pos = 0; pos < s.Frames(); pos += block) {
        const long n = std::min(block, s.Frames() - pos);
        for (size_t ch = 0; ch < s.data.size(); ++ch) ptr[ch] = s.data[ch].data() + pos;
        rec.framesFed = pos;
        d.Run(ptr.data(), static_cast<unsigned long>(n), detecting);
    }
    rec.framesFed = s.Frames();
}

TEST(HitDetectorTiming, HitArrivesInTheBlockHoldingTheSampleAfterTheScan) {
    // Any block size: the hit is reported while the block that contains sample
    // lastRise + 1001 runs, never one sample earlier or a block later.
    for (long block : {1L, 7L, 64L, 256L, 1000L, 1001L, 1002L, 4096L}) {
        SCOPED_TRACE(block);
        Signal s(1, 20000);
        const long lastRise = s.Burst(0, 3000, 0.5f);
        AudioHitRecorder rec;
        HitDetector det(0, "pad", 1, &rec);
        Feed(det, rec, s, block);
        ASSERT_EQ(rec.hits.size(), 1u);
        const long due = lastRise + kScan + 1;
        EXPECT_EQ(rec.hits[0].frame, due / block * block);
    }
}

TEST(HitDetectorTiming, RisingBurstWaitsForItsLastRiseAndLowerEchoesJoinIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<long, float>> samples;
        long lastRise;
        int velocity;
    };
    // Samples not listed are silence. Velocities: no zone, floor 0 -> 127 * peak / 5.
    const Case cases[] = {
        // keeps rising slowly for 3000 samples: one hit, 1001 after the top
        {"slow rise",
         [] {
             std::vector<std::pair<long, float>> v;
             for (long i = 0; i < 3000; ++i) v.push_back({100 + i, 0.2f * float(i + 1) / 3000.0f});
             return v;
         }(),
         3099, 5},
        // a lower echo 900 samples later does not restart the scan
        {"lower echo", {{100, 0.5f}, {1000, 0.3f}}, 100, 12},
        // an equal sample restarts it (a new peak is one not below the old)
        {"equal repeat", {{100, 0.5f}, {1000, 0.5f}}, 1000, 12},
        // a higher second strike within the scan is one louder hit
        {"higher restrike", {{100, 0.3f}, {600, 0.75f}}, 600, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Signal s(1, 8000);
        for (auto [at, v] : c.samples) s.data[0][at] = v;
        AudioHitRecorder rec;
        HitDetector det(0, "pad", 1, &rec);
        Feed(det, rec, s, 1);
        ASSERT_EQ(rec.hits.size(), 1u);
        EXPECT_EQ(rec.hits[0].frame, c.lastRise + kScan + 1);
        EXPECT_EQ(rec.hits[0].velocity, c.velocity);
    }
}

TEST(HitDetectorVelocity, FormulaMapsLevelAboveFloorOntoOneTo127) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        float level;
        double floor;
        int velocity;
    };
    const Case cases[] = {
        {0.5f, 0.0, 12},    // unscaled peak 0.5: 127 * 0.5 / 5
        {2.5f, 0.0, 63},    // peak 0.5 through the default zone (500 %, level 100)
        {5.0f, 0.0, 127},   // full scale
        {10.0f, 0.0, 127},  // louder gain saturates
        {1e30f, 0.0, 127},  // absurd level still saturates, no wild conversion
        {float(inf), 0.0, 127},
        {float(nan), 0.0, 0},
        {0.039f, 0.0, 0},  // 0.99 of a step: truncated to 0, no hit
        {0.04f, 0.0, 1},   // 127 * 0.04 / 5 = 1.016
        {0.9f, 0.2, 0},    // at or below five times the floor: nothing
        {4.5f, 0.2, 111},  // (4.5 - 1) / 4 * 127 = 111.125
        {3.75f, 0.5, 63},  // (3.75 - 2.5) / 2.5 * 127 = 63.5
        {-1.0f, 0.0, 0},   // a negative gain gives no hit
        // a floor at or over full scale gives no hit whatever the level
        {10.0f, 1.0, 0},
        {5.0f, 1.5, 0},
        {0.5f, 2.0, 0},
        {1e30f, 1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " floor " << c.floor);
        EXPECT_EQ(HitDetector::Velocity(c.level, c.floor), c.velocity);
    }
}

TEST(HitDetectorVelocity, ZoneScaledPeakDecidesTheVelocitySent) {
    struct Case {
        float peak;
        double gain;
        bool zone;
        int velocity;
    };
    // gain = pre-gain / 100 * level / 100 of the zone listening to the input
    const Case cases[] = {
        {0.5f, 0.0, false, 12},   // no zone: the peak itself
        {0.5f, 5.0, true, 63},    // 500 %, level 100
        {1.0f, 10.0, true, 127},  // 1000 %: limited to 127
        {0.3f, 2.5, true, 19},    // 500 %, level 50: 0.75 -> 19.05
        {0.2f, 5.0, true, 25},    // 250 %, level 200: 1.0 -> 25.4
        {0.8f, 0.0, true, -1},    // pre-gain 0: nothing sent
        {0.004f, 5.0, true, -1},  // 0.02 -> 0.508: nothing sent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "peak " << c.peak << " gain " << c.gain);
        Signal s(3, 4000);
        s.data[2][10] = -c.peak;  // a negative swing counts by its size
        AudioHitRecorder rec;
        if (c.zone) rec.gains[200000 + 7 * 1000 + 2] = c.gain;
        HitDetector det(7, "card", 3, &rec);
        Feed(det, rec, s, 256);
        ASSERT_EQ(rec.askedIds, std::vector<int>{207002});
        if (c.velocity < 0) {
            EXPECT_TRUE(rec.hits.empty());
        } else {
            ASSERT_EQ(rec.hits.size(), 1u);
            EXPECT_EQ(rec.hits[0].velocity, c.velocity);
            EXPECT_EQ(rec.hits[0].channel, 2);
        }
        // Sent or not, the burst is over: the next one is found on its own.
        EXPECT_EQ(det.GetChannel(2).peak, 0.0f);
    }
}

TEST(HitDetectorChannels, HitsAreTheSameWhateverTheBlockSize) {
    Signal s(4, 60000);
    const float peaks[] = {0.9f, 0.35f, 0.6f, 0.12f};
    for (int ch = 0; ch < 4; ++ch)
        for (int k = 0; k < 6; ++k) s.Burst(ch, 500 + k * 9000 + ch * 333, peaks[(ch + k) % 4]);
    auto run = [&](long block) {
        AudioHitRecorder rec;
        HitDetector det(3, "card", 4, &rec);
        Feed(det, rec, s, block);
        std::vector<std::vector<int>> perChannel(4);
        for (const auto& h : rec.hits) perChannel[h.channel].push_back(h.velocity);
        return perChannel;
    };
    const auto reference = run(1);
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(reference[ch].size(), 6u) << ch;
    for (long block : {2L, 63L, 128L, 500L, 1024L, 60000L})
        EXPECT_EQ(run(block), reference) << block;
}

TEST(HitDetectorChannels, EachChannelKeepsItsOwnBurstAndSaysWhichItIs) {
    // Device 260 is sent as its low 8 bits (4) but named in full in the input
    // id and the device index.
    Signal s(3, 8000);
    const long riseA = s.Burst(0, 100, 0.25f);
    const long riseC = s.Burst(2, 140, 0.75f);
    s.data[1][150] = 0.0f;
    AudioHitRecorder rec;
    HitDetector det(260, "many inputs", 3, &rec);
    Feed(det, rec, s, 1);
    ASSERT_EQ(rec.hits.size(), 2u);
    EXPECT_EQ(rec.askedIds, (std::vector<int>{460000, 460002}));
    const RecordedHit& a = rec.hits[0];
    const RecordedHit& c = rec.hits[1];
    EXPECT_EQ(a.channel, 0);
    EXPECT_EQ(a.velocity, 6);
    EXPECT_EQ(a.frame, riseA + kScan + 1);
    EXPECT_EQ(c.channel, 2);
    EXPECT_EQ(c.velocity, 19);
    EXPECT_EQ(c.frame, riseC + kScan + 1);
    for (const auto& h : rec.hits) {
        EXPECT_EQ(h.device, 4);
        EXPECT_EQ(h.deviceIndex, 260);
        EXPECT_EQ(h.deviceName, "many inputs");
    }
}

TEST(HitDetectorFloor, DetectionRaisesTheFloorPastTheNoiseItHears) {
    // Noise of 0.05 on channel 0 only. Heard without learning, it is a stream of
    // faint hits; after learning the floor stands above it and it is silence.
    Signal noise(2, 3000);
    for (long i = 0; i < noise.Frames(); ++i) noise.data[0][i] = (i % 2 ? 0.05f : -0.05f);
    {
        AudioHitRecorder rec;
        HitDetector det(0, "pads", 2, &rec);
        Feed(det, rec, noise, 64);
        ASSERT_EQ(rec.hits.size(), 0u) << "noise that never stops rising is one endless burst";
        Signal tail(2, 2000);
        Feed(det, rec, tail, 64);
        EXPECT_EQ(rec.hits.size(), 1u);
        EXPECT_EQ(det.GetChannel(0).noiseFloor, 0.0);
    }
    AudioHitRecorder rec;
    HitDetector det(0, "pads", 2, &rec);
    Feed(det, rec, noise, 64, /*detecting=*/true);
    Signal quiet(2, 2000);
    Feed(det, rec, quiet, 64);
    EXPECT_TRUE(rec.hits.empty()) << "the noise heard while learning ends under the new floor";
    const double floor = det.GetChannel(0).noiseFloor;
    EXPECT_GT(floor, 0.05);
    EXPECT_LE(floor, 0.0601);                      // stops one step past the noise
    EXPECT_EQ(det.GetChannel(1).noiseFloor, 0.0);  // the quiet channel learns nothing
    // Learning stops with the detection; the learned floor now hides the noise.
    Feed(det, rec, noise, 64);
    Feed(det, rec, quiet, 64);
    EXPECT_TRUE(rec.hits.empty());
    EXPECT_EQ(det.GetChannel(0).noiseFloor, floor);
    // A strike during detection is still found (the floor only creeps up).
    AudioHitRecorder rec2;
    HitDetector det2(0, "pads", 2, &rec2);
    Signal strike(2, 3000);
    strike.data[1][5] = 0.5f;
    Feed(det2, rec2, strike, 64, true);
    ASSERT_EQ(rec2.hits.size(), 1u);
    EXPECT_EQ(rec2.hits[0].channel, 1);
    EXPECT_NEAR(det2.GetChannel(1).noiseFloor, 0.01, 1e-12);
    // Its own sample raised the floor to 0.01 first: (0.5 - 0.05) / 4.95 * 127 = 11.5
    EXPECT_EQ(rec2.hits[0].velocity, 11);
}

TEST(HitDetectorRobustness, LongSilenceKeepsTheCounterBoundedAndTheNextHitExact) {
    // Hours of silence must not run the samples-since-peak counter out of range.
    AudioHitRecorder rec;
    HitDetector det(0, "pad", 1, &rec);
    std::vector<float> silence(1 << 20, 0.0f);
    const float* ptr[] = {silence.data()};
    for (int i = 0; i < 64; ++i) det.Run(ptr, silence.size(), false);  // 67 M samples
    EXPECT_LE(det.GetChannel(0).samplesSincePeak, kScan + 1);
    Signal s(1, 3000);
    const long rise = s.Burst(0, 10, 1.0f);
    Feed(det, rec, s, 1);
    ASSERT_EQ(rec.hits.size(), 1u);
    EXPECT_EQ(rec.hits[0].frame, rise + kScan + 1);
    EXPECT_EQ(rec.hits[0].velocity, 25);
}

TEST(HitDetectorRobustness, NullBlockAndMissingChannelAreIgnored) {
    AudioHitRecorder rec;
    HitDetector det(0, "pad", 2, &rec);
    det.Run(nullptr, 512, false);
    std::vector<float> loud(2000, 0.0f);
    loud[0] = 0.5f;
    const float* ptr[] = {nullptr, loud.data()};
    det.Run(ptr, loud.size(), false);
    ASSERT_EQ(rec.hits.size(), 1u);
    EXPECT_EQ(rec.hits[0].channel, 1);
}

// A device index so far out that index x 1000 leaves the int range names no
// input: its hits reach no zone and no outlet (2^29 x 1000 wrapped around to
// device 0's InputIds). The last index whose InputIds still fit plays as usual.
TEST(HitDetectorRobustness, DeviceBeyondEveryInputIdReachesNoZone) {
    Signal s(2, 6000);
    s.Burst(0, 1000, 0.5f);
    s.Burst(1, 1010, 0.8f);  // its neighbour, struck too
    const int last = (std::numeric_limits<int>::max() - INPUT_ID_AUDIO - 1) / INPUT_ID_DEVICE_STEP;
    for (int device :
         {1 << 29, -(1 << 29), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
          std::numeric_limits<int>::max() / 1000, last + 1}) {
        SCOPED_TRACE(device);
        AudioHitRecorder rec;
        HitDetector det(device, "card", 2, &rec);
        Feed(det, rec, s, 256);
        EXPECT_TRUE(rec.hits.empty());
        EXPECT_TRUE(rec.askedIds.empty());
    }
    AudioHitRecorder rec;
    HitDetector det(last, "card", 2, &rec);
    Feed(det, rec, s, 256);
    EXPECT_EQ(rec.hits.size(), 2u);
    const int first = INPUT_ID_AUDIO + last * INPUT_ID_DEVICE_STEP;
    EXPECT_EQ(rec.askedIds, (std::vector<int>{first, first + 1}));
}

// ---- realistic trigger signals: one note per hit -----------------------------

// A score of hits on one or two pads as the sound card hears them: every hit
// is a decaying tail, optionally ringing; a crossing pad hears a weaker copy
// of its neighbour a few samples later.
struct Score {
    struct Hit {
        int channel;
        long start;
        float peak;
        bool rings = true;  // with ringCycleFrames set: whether this hit's tail rings
    };
    double decayFrames;
    double ringCycleFrames = 0.0;
    float crossShare = 0.0f;  // size of the copy on the other pad (2 pads)
    long crossDelay = 12;
    std::vector<Hit> hits;

    Signal Render(int channels, long frames) const {
        Signal s(channels, frames);
        for (const Hit& h : hits) {
            const double ring = h.rings ? ringCycleFrames : 0.0;
            TriggerShape shape{h.peak, decayFrames, ring};
            TriggerShape copy{h.peak * crossShare, decayFrames, ring};
            for (long i = 0; i < shape.Length() && h.start + i < frames; ++i) {
                s.data[h.channel][h.start + i] += shape.At(i);
                const long j = h.start + crossDelay + i;
                if (crossShare > 0.0f && j < frames) s.data[1 - h.channel][j] += copy.At(i);
            }
        }
        return s;
    }
};

TEST(HitDetectorTails, EveryHitOfARealTriggerGivesExactlyOneNote) {
    struct Case {
        const char* name;
        double decayMs;
        double ringHz;
        float crossShare;
    };
    const Case cases[] = {
        {"2 ms", 2, 0, 0},
        {"5 ms", 5, 0, 0},
        {"10 ms", 10, 0, 0},
        {"20 ms", 20, 0, 0},
        {"50 ms", 50, 0, 0},
        {"10 ms ringing 180 Hz", 10, 180, 0},
        {"50 ms ringing 400 Hz", 50, 400, 0},
        {"5 ms crossing pads", 5, 0, 0.2f},
        {"20 ms crossing ringing", 20, 250, 0.15f},
        {"50 ms crossing pads", 50, 0, 0.2f},
    };
    constexpr double kRate = 48000.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Score score{c.decayMs * kRate / 1000.0,
                    c.ringHz > 0 ? kRate / c.ringHz : 0.0,
                    c.crossShare,
                    12,
                    {}};
        // Loud and soft hits alternating between the pads, each one after the
        // previous tail has died away (so each peak is the hit's own).
        const float peaks[] = {0.9f, 0.3f, 0.6f, 0.12f, 1.0f, 0.45f};
        const long spacing = long(score.decayFrames * 12) + 2000;
        for (int k = 0; k < 6; ++k) score.hits.push_back({k % 2, 1000 + k * spacing, peaks[k]});
        const Signal s = score.Render(2, 1000 + 6 * spacing + 4000);
        for (long block : {64L, 256L}) {
            SCOPED_TRACE(block);
            AudioHitRecorder rec;
            HitDetector det(0, "pads", 2, &rec);
            Feed(det, rec, s, block);
            ASSERT_EQ(rec.hits.size(), score.hits.size());
            for (size_t k = 0; k < score.hits.size(); ++k) {
                const long peakFrame = score.hits[k].start + TriggerShape::RISE_FRAMES - 1;
                EXPECT_EQ(rec.hits[k].channel, score.hits[k].channel) << k;
                EXPECT_EQ(rec.hits[k].frame, (peakFrame + kScan + 1) / block * block) << k;
                EXPECT_EQ(rec.hits[k].velocity, int(127.0f * peaks[k] / 5.0f)) << k;
            }
        }
    }
}

TEST(HitDetectorTails, MaskFallsWithTheTailsOwnDecay) {
    // A soft hit follows a loud one while something of the loud tail remains.
    // A short tail has died away: the soft hit is a note. A long tail still
    // rings loudly: a hit below it is the tail's own business, a louder one
    // is a note.
    struct Case {
        const char* name;
        double decayFrames;
        long gap;  // frames from the loud hit to the soft one
        float soft;
        int notes;
    };
    const Case cases[] = {
        {"short tail, soft note 40 ms later", 96, 1920, 0.1f, 2},
        {"short tail, faint note 30 ms later", 240, 1440, 0.05f, 2},
        {"long tail, soft note under the tail", 2400, 2400, 0.1f, 1},
        {"long tail, strong second hit", 2400, 4800, 0.5f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Score score{c.decayFrames, 0.0, 0.0f, 12, {{0, 500, 0.9f}, {0, 500 + c.gap, c.soft}}};
        const Signal s = score.Render(1, 500 + c.gap + long(c.decayFrames * 12) + 3000);
        AudioHitRecorder rec;
        HitDetector det(0, "pad", 1, &rec);
        Feed(det, rec, s, 128);
        EXPECT_EQ(int(rec.hits.size()), c.notes);
        if (!rec.hits.empty()) {
            EXPECT_EQ(rec.hits[0].velocity, int(127.0f * 0.9f / 5.0f));
        }
    }
}

TEST(HitDetectorTails, CrosstalkIsDroppedButTwoRealHitsTogetherAreBothNotes) {
    struct Case {
        const char* name;
        float secondPeak;
        long secondDelay;  // frames after the first pad's hit
        int notes;
    };
    const Case cases[] = {
        {"weak copy at the same moment", 0.2f, 10, 1},
        {"copy a few samples earlier", 0.15f, -20, 1},
        {"a real softer hit at the same moment", 0.4f, 0, 2},
        {"a weak hit 10 ms later", 0.1f, 480, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Score score{
            480, 0.0, 0.0f, 12, {{0, 1000, 1.0f}, {1, 1000 + c.secondDelay, c.secondPeak}}};
        const Signal s = score.Render(2, 12000);
        AudioHitRecorder rec;
        HitDetector det(0, "pads", 2, &rec);
        Feed(det, rec, s, 256);
        ASSERT_EQ(int(rec.hits.size()), c.notes);
        EXPECT_EQ(rec.hits[0].channel, 0);
        EXPECT_EQ(rec.hits[0].velocity, 25);
    }
}

TEST(HitDetectorTails, CopyRidingUnderTheMaskIsCrosstalkWhenItCrossesLate) {
    // Pad 0 rings down from a loud hit, pad 1 is struck and still decays
    // (20 ms tails) when pad 0 is struck again, harder than pad 1 was, and
    // pad 1 hears a copy of it on top of its own tail. Tail and copy fall at
    // the same rate, and so does the mask: a copy that came close to the
    // mask crosses it only later, by a hair. It is still pad 0's copy.
    int extra = 0, cases = 0;
    for (float loud : {0.6f, 0.75f, 0.9f})
        for (long delay = 1200; delay < 3000; delay += 37) {
            const Score score{
                960,
                48000.0 / 230,
                0.15f,
                12,
                {{0, 1000, 0.888f, true}, {1, 3137, 0.51f, false}, {0, 3137 + delay, loud, false}}};
            AudioHitRecorder rec;
            HitDetector det(0, "pads", 2, &rec);
            Feed(det, rec, score.Render(2, 20000), 256);
            extra += int(rec.hits.size()) - 3;
            ++cases;
        }
    EXPECT_EQ(extra, 0) << "notes from copies in " << cases << " cases";
}

TEST(HitDetectorTails, DenseTwoPadPlayingWithRingingAndCrosstalkIsOneNotePerHit) {
    // The pads take turns while the other still rings; each hears the other's
    // copy on top of its own tail. Every hit is one note on its own pad.
    for (double decayFrames : {96.0, 240.0, 960.0, 2400.0}) {
        SCOPED_TRACE(decayFrames);
        const long samePad = long(3 * decayFrames) + 1200;
        std::vector<Score::Hit> hits;
        for (int k = 0; k < 60; ++k)
            hits.push_back({k % 2, 500 + k * (samePad / 2) + (k * 97) % 256,
                            0.3f + 0.6f * float((k * 37) % 100) / 100.0f});
        for (double ring : {0.0, 48000.0 / 230.0}) {
            const Score score{decayFrames, ring, 0.15f, 12, hits};
            AudioHitRecorder rec;
            HitDetector det(0, "pads", 2, &rec);
            Feed(det, rec, score.Render(2, hits.back().start + samePad * 2), 256);
            ASSERT_EQ(rec.hits.size(), hits.size()) << "ringing " << ring;
            for (size_t k = 0; k < hits.size(); ++k)
                EXPECT_EQ(rec.hits[k].channel, hits[k].channel) << k;
        }
    }
}

// ---- a noisy stage -----------------------------------------------------------

// The two pads of a card with the hiss of a real input on both, from before
// the floors are learned and on through the playing.
struct NoisyPads {
    static constexpr long LEARN_FRAMES = 48000L * 35 / 10;  // the 3.5 s of learning
    Signal signal;
    explicit NoisyPads(long frames, float noise, int draws = InputNoise::PREAMP_DRAWS)
        : signal(2, frames) {
        for (int ch = 0; ch < 2; ++ch) {
            InputNoise hiss{noise, 17u + 31u * uint32_t(ch), draws};
            for (float& x : signal.data[ch]) x = hiss.Next();
        }
    }
    // Feeds the whole signal, learning the floors over its first LEARN_FRAMES.
    void Feed(HitDetector& d, AudioHitRecorder& rec, long block) const {
        std::vector<const float*> ptr(2);
        for (long pos = 0; pos < signal.Frames(); pos += block) {
            const long n = std::min(block, signal.Frames() - pos);
            for (int ch = 0; ch < 2; ++ch) ptr[ch] = signal.data[ch].data() + pos;
            rec.framesFed = pos;
            d.Run(ptr.data(), static_cast<unsigned long>(n), pos < LEARN_FRAMES);
        }
    }
};

TEST(HitDetectorNoise, HissHeardBeforeAndDuringLearningNeverDeafensThePads) {
    struct Case {
        const char* name;
        float noise;  // the hiss stays within +-noise
        double decayMs;
        double ringHz;
    };
    const Case cases[] = {
        {"faint hiss, 10 ms tails", 0.003f, 10, 0},
        {"hiss of 0.01, 10 ms tails", 0.01f, 10, 0},
        {"hiss of 0.01, 50 ms ringing tails", 0.01f, 50, 300},
        {"loud hiss of 0.03, 20 ms tails", 0.03f, 20, 0},
    };
    constexpr double kRate = 48000.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double decay = c.decayMs * kRate / 1000.0;
        const long spacing = long(decay * 8) + 2000;
        const float peaks[] = {0.9f, 0.2f, 0.6f, 0.1f, 1.0f, 0.35f, 0.5f, 0.15f};
        const long first = NoisyPads::LEARN_FRAMES + 4800;
        Score score{decay, c.ringHz > 0 ? kRate / c.ringHz : 0.0, 0.0f, 12, {}};
        for (int k = 0; k < 24; ++k)
            score.hits.push_back({k % 2, first + k * spacing, peaks[k % 8]});
        NoisyPads pads(first + 24 * spacing + 4000, c.noise);
        const Signal hits = score.Render(2, pads.signal.Frames());
        for (int ch = 0; ch < 2; ++ch)
            for (long i = 0; i < hits.Frames(); ++i) pads.signal.data[ch][i] += hits.data[ch][i];
        AudioHitRecorder rec;
        rec.gains = {{200000, 5.0}, {200001, 5.0}};  // both pads at the default 500 %
        HitDetector det(0, "pads", 2, &rec);
        pads.Feed(det, rec, 256);
        EXPECT_EQ(rec.hits.size(), score.hits.size()) << "one note per hit, none lost";
        if (rec.hits.size() != score.hits.size()) continue;
        for (size_t k = 0; k < score.hits.size(); ++k) {
            const Score::Hit& h = score.hits[k];
            EXPECT_EQ(rec.hits[k].channel, h.channel) << k;
            const double floor = det.GetChannel(h.channel).noiseFloor;
            EXPECT_NEAR(rec.hits[k].velocity, HitDetector::Velocity(5.0f * h.peak, floor),
                        1 + 127 * c.noise / (1 - floor))
                << k;
        }
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_GT(det.GetChannel(ch).noiseFloor, 0.0) << "the floor learned the hiss";
            EXPECT_LE(det.GetChannel(ch).mask, 1.0f) << "a mask never grows past full scale";
        }
    }
}

// What a run of one pad gave: each hit owns the reports of its pad from its
// peak to the next hit's peak; none is a lost note, more than one extra ones.
struct NoteCount {
    int lost = 0, extra = 0;
};
NoteCount CountNotes(const Score& score, const std::vector<RecordedHit>& reports, long block) {
    NoteCount count;
    std::vector<int> owned(score.hits.size(), 0);
    for (const RecordedHit& r : reports) {
        long best = -1;
        for (size_t k = 0; k < score.hits.size(); ++k) {
            const long peak = score.hits[k].start + TriggerShape::RISE_FRAMES - 1;
            if (score.hits[k].channel == r.channel && peak + kScan - block < r.frame)
                best = long(k);
        }
        if (best < 0)
            ++count.extra;
        else
            ++owned[size_t(best)];
    }
    for (int n : owned) {
        if (n == 0) ++count.lost;
        if (n > 1) count.extra += n - 1;
    }
    return count;
}

TEST(HitDetectorTails, SoftSixteenthsAfterAccentsPlayOnLongTails) {
    // 16th notes at 180 bpm (4000 frames apart at 48 kHz), an accent on each
    // beat and three soft notes after it, on a pad whose tail decays over
    // 50 ms: each soft note rises over what is left of the accent's tail.
    // Where the tail rings, a soft note must stand out of the ring's crests
    // to be told from them.
    struct Case {
        const char* name;
        double ringHz;
        float hiss;
        float soft;  // the softest note's peak; accents are 0.8 to 1.0
    };
    const Case cases[] = {
        {"plain tail", 0, 0.0f, 0.12f},
        {"ringing tail", 300, 0.0f, 0.35f},
        {"with hiss", 0, 0.005f, 0.12f},
    };
    constexpr double kRate = 48000.0;
    const long sixteenth = long(kRate * 60 / 180 / 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Score score{50 * kRate / 1000, c.ringHz > 0 ? kRate / c.ringHz : 0.0, 0.0f, 12, {}};
        for (int k = 0; k < 384; ++k) {
            const bool accent = k % 4 == 0;
            const float peak =
                accent ? 0.8f + 0.05f * float(k / 4 % 5) : c.soft + 0.03f * float((k * 7) % 7);
            // a drummer's hand: a little early or late
            score.hits.push_back({0, 1000 + k * sixteenth + (k * 53) % 161 - 80, peak});
        }
        Signal s = score.Render(1, score.hits.back().start + 4 * sixteenth);
        InputNoise hiss{c.hiss, 7u};
        if (c.hiss > 0.0f)
            for (float& x : s.data[0]) x += hiss.Next();
        for (long block : {64L, 256L}) {
            SCOPED_TRACE(block);
            AudioHitRecorder rec;
            HitDetector det(0, "pad", 1, &rec);
            Feed(det, rec, s, block);
            const NoteCount count = CountNotes(score, rec.hits, block);
            EXPECT_EQ(count.lost, 0) << "soft notes lost";
            EXPECT_EQ(count.extra, 0) << "notes from the tails";
        }
    }
}

TEST(HitDetectorNoise, PadsTakingTurnsInWhiteHissLoseNoSoftHitAfterTheOthersLoudOne) {
    // The drummer moves between two pads every 150 ms (or 120 ms), loud and
    // soft, on short tails, a little early or late, while a white hiss of
    // +-0.01 sits on every sample of both inputs from before the floors are
    // learned. The other pad's burst has long died away when a soft hit (10
    // to 20 times the hiss) comes: it is a note, never that pad's crosstalk,
    // whether or not this pad's mask of its hit before ran out just as the
    // other pad peaked (the tails of 10 ms at 150 ms, of 8 ms at 120 ms).
    struct Case {
        const char* name;
        long turnMs;
        double tailMs;
        int draws;
    };
    const Case cases[] = {
        {"white hiss, every 150 ms, 10 ms tails", 150, 10, InputNoise::WHITE_DRAWS},
        {"white hiss, every 120 ms, 10 ms tails", 120, 10, InputNoise::WHITE_DRAWS},
        {"white hiss, every 120 ms, 8 ms tails", 120, 8, InputNoise::WHITE_DRAWS},
        {"preamp hiss, every 150 ms, 10 ms tails", 150, 10, InputNoise::PREAMP_DRAWS},
        {"preamp hiss, every 120 ms, 8 ms tails", 120, 8, InputNoise::PREAMP_DRAWS},
    };
    constexpr double kRate = 48000.0;
    const float peaks[] = {0.9f, 0.2f, 0.6f, 0.1f, 1.0f, 0.35f, 0.5f, 0.15f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long turn = long(kRate) * c.turnMs / 1000;
        const long first = NoisyPads::LEARN_FRAMES + 4800;
        Score score{c.tailMs * kRate / 1000, 0.0, 0.0f, 12, {}};
        for (int k = 0; k < 192; ++k)
            score.hits.push_back({k % 2, first + k * turn + (k * 53) % 161 - 80, peaks[k % 8]});
        NoisyPads pads(score.hits.back().start + 2 * turn, 0.01f, c.draws);
        const Signal hits = score.Render(2, pads.signal.Frames());
        for (int ch = 0; ch < 2; ++ch)
            for (long i = 0; i < hits.Frames(); ++i) pads.signal.data[ch][i] += hits.data[ch][i];
        for (long block : {64L, 256L}) {
            SCOPED_TRACE(block);
            AudioHitRecorder rec;
            HitDetector det(0, "pads", 2, &rec);
            pads.Feed(det, rec, block);
            const NoteCount count = CountNotes(score, rec.hits, block);
            EXPECT_EQ(count.lost, 0) << "hits lost";
            EXPECT_EQ(count.extra, 0) << "notes from the tails or the hiss";
        }
    }
}

// ---- pads with more than one zone -------------------------------------------

// A card with a two-zone pad on its first two inputs (head on 0, rim on 1:
// zones of track 1) and a second pad on input 2 (track 2). A head stroke
// reaches the rim sensor at `rimShare` of its size a few samples later; the
// second pad hears `copyShare` of the head.
struct TwoZonePad {
    static constexpr int HEAD = 0, RIM = 1, OTHER = 2;
    static constexpr long RIM_DELAY = 3, COPY_DELAY = 12;
    double decayFrames = 480.0;  // 10 ms tails
    Signal signal{3, 1};

    void Strike(long start, float peak, float rimShare, float copyShare = 0.0f) {
        Add(HEAD, start, peak);
        Add(RIM, start + RIM_DELAY, peak * rimShare);
        if (copyShare > 0.0f) Add(OTHER, start + COPY_DELAY, peak * copyShare);
    }
    void Add(int ch, long start, float peak) {
        const TriggerShape shape{peak, decayFrames, 0.0};
        for (long i = 0; i < shape.Length() && start + i < signal.Frames(); ++i)
            signal.data[ch][start + i] += shape.At(i);
    }
    static void Kit(AudioHitRecorder& rec) {
        rec.trackOf = {{200000 + HEAD, 1}, {200000 + RIM, 1}, {200000 + OTHER, 2}};
        for (int ch = 0; ch < 3; ++ch) rec.gains[200000 + ch] = 5.0;
    }
};

TEST(HitDetectorZones, EveryZoneOfAStruckPadReachesTheEngineWithinTheHit) {
    // Head and rim of one pad report every stroke together, whatever share of
    // the head the rim hears; their two reports leave in the same block (or
    // the next), so the engine resolves the pad inside the hit.
    for (float share : {0.2f, 0.25f, 0.35f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(share);
        TwoZonePad pad;
        pad.signal = Signal(3, 60000);
        const float peaks[] = {0.9f, 0.4f, 0.6f, 1.0f, 0.25f};
        for (int k = 0; k < 5; ++k) pad.Strike(1000 + k * 10000, peaks[k], share);
        for (long block : {64L, 256L}) {
            SCOPED_TRACE(block);
            AudioHitRecorder rec;
            TwoZonePad::Kit(rec);
            HitDetector det(0, "card", 3, &rec);
            Feed(det, rec, pad.signal, block);
            ASSERT_EQ(rec.hits.size(), 10u) << "head and rim of each stroke";
            for (int k = 0; k < 5; ++k) {
                const RecordedHit& head = rec.hits[2 * k];
                const RecordedHit& rim = rec.hits[2 * k + 1];
                EXPECT_EQ(head.channel, TwoZonePad::HEAD) << k;
                EXPECT_EQ(rim.channel, TwoZonePad::RIM) << k;
                EXPECT_EQ(head.velocity, HitDetector::Velocity(5.0f * peaks[k], 0.0)) << k;
                EXPECT_EQ(rim.velocity, HitDetector::Velocity(5.0f * peaks[k] * share, 0.0)) << k;
                EXPECT_LE(rim.frame - head.frame, block) << k;
            }
        }
    }
}

TEST(HitDetectorZones, OtherPadsKeepCrosstalkOutButPlayTheirOwnHits) {
    struct Case {
        const char* name;
        float copyShare;    // what pad 2 hears of the head stroke
        float otherStroke;  // pad 2 struck at the same moment (0: not)
        int otherNotes;
    };
    const Case cases[] = {
        {"weak copy on the neighbouring pad", 0.2f, 0.0f, 0},
        {"fainter copy", 0.1f, 0.0f, 0},
        {"both pads struck together", 0.2f, 0.6f, 1},
        {"both pads struck together, second softly", 0.0f, 0.3f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoZonePad pad;
        pad.signal = Signal(3, 8000);
        pad.Strike(1000, 1.0f, 0.2f, c.copyShare);
        if (c.otherStroke > 0.0f) pad.Add(TwoZonePad::OTHER, 1005, c.otherStroke);
        AudioHitRecorder rec;
        TwoZonePad::Kit(rec);
        HitDetector det(0, "card", 3, &rec);
        Feed(det, rec, pad.signal, 256);
        int head = 0, rim = 0, other = 0;
        for (const RecordedHit& h : rec.hits)
            ++(h.channel == TwoZonePad::HEAD ? head : h.channel == TwoZonePad::RIM ? rim : other);
        EXPECT_EQ(head, 1);
        EXPECT_EQ(rim, 1);
        EXPECT_EQ(other, c.otherNotes);
    }
}

}  // namespace
