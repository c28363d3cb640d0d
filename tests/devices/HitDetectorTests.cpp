#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "AudioHitRecorder.h"
#include "devices/HitDetector.h"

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

}  // namespace
