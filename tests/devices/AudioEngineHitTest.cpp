#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "TriggerShape.h"
#include "devices/EngineHitOutlet.h"
#include "devices/HitDetector.h"
#include "tests/engine/EngineFixture.h"

namespace {

struct Zone {
    int track;
    int zone;
    int inputId;
    int preGain;
};

// The engine's test set-up (a live store whose MIDI output records) with the
// program's hit outlet reading that store's zones.
class AudioEngineHit : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hitOutlet = std::make_unique<EngineHitOutlet>(store.get());
    }
    // A live kit of `tracks` Trigger tracks.
    void Kit(int tracks, const std::vector<Zone>& zones, const std::vector<int>& levels = {}) {
        for (int t = 0; t < tracks; ++t) store->AddTriggerTrack();
        for (const Zone& z : zones) {
            TrackRecord& r = store->tracks[z.track];
            r.inputId[z.zone] = z.inputId;
            r.preGain[z.zone] = z.preGain;
        }
        for (size_t t = 0; t < levels.size(); ++t) store->tracks[t + 1].level = levels[t];
    }
    std::unique_ptr<EngineHitOutlet> hitOutlet;
};

TEST_F(AudioEngineHit, LastListeningZoneInTrackAndZoneOrderScalesThePeak) {
    struct Case {
        const char* name;
        int tracks;
        std::vector<Zone> zones;
        std::vector<int> zoneCounts;  // per track
        std::vector<int> levels;      // per track
        float level;                  // for a peak of 0.5 on input 201003
    };
    const Case cases[] = {
        {"nobody listens: the bare peak", 2, {{1, 0, 201004, 800}}, {1, 1}, {}, 0.5f},
        {"one zone, default gain", 1, {{1, 0, 201003, 500}}, {1}, {}, 2.5f},
        {"pre-gain and level both scale", 1, {{1, 0, 201003, 300}}, {1}, {50}, 0.75f},
        {"two tracks: the later track decides",
         2,
         {{1, 0, 201003, 300}, {2, 0, 201003, 700}},
         {1, 1},
         {100, 50},
         1.75f},
        {"two zones of one track: the later zone decides",
         1,
         {{1, 0, 201003, 300}, {1, 1, 201003, 900}},
         {2},
         {},
         4.5f},
        {"a zone beyond the zone count does not listen",
         1,
         {{1, 0, 201003, 300}, {1, 2, 201003, 900}},
         {2},
         {},
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->DeleteAllTracks();
        Kit(c.tracks, c.zones, c.levels);
        for (size_t t = 0; t < c.zoneCounts.size(); ++t)
            store->tracks[t + 1].zoneCount = c.zoneCounts[t];
        EXPECT_EQ(hitOutlet->ZoneHitLevel(201003, 0.5f), c.level);
    }
}

TEST_F(AudioEngineHit, DetectedHitPlaysTheNoteOfTheTrackListening) {
    // Track 2 listens to channel 1 of device 4 at 500 %: a 0.5 peak is hit
    // level 2.5, velocity 63, on track 2's note (37), then its note-off.
    Kit(3, {{2, 0, 204001, 500}});
    HitDetector det(4, "card", 2, hitOutlet.get());
    std::vector<float> quiet(1500, 0.0f), hit(1500, 0.0f);
    hit[3] = 0.5f;
    const float* block[] = {quiet.data(), hit.data()};
    det.Run(block, hit.size(), false);
    ASSERT_EQ(output.sent.size(), 2u);
    EXPECT_EQ(output.sent[0], (std::vector<unsigned char>{0x99, 37, 63}));
    EXPECT_EQ(output.sent[1][2], 0);
    // Nothing is left holding the engine lock.
    EXPECT_TRUE(Process::engineLock.try_lock());
    Process::engineLock.unlock();
}

TEST_F(AudioEngineHit, ZoneLookupWaitsWhileTheKitIsBeingChanged) {
    // A track deletion moves records under the engine lock; the lookup must not
    // read them meanwhile.
    Kit(1, {{1, 0, 200000, 500}});
    std::atomic<bool> done{false};
    float level = 0.0f;
    std::unique_lock<std::mutex> editing(Process::engineLock);
    std::thread audio([&] {
        level = hitOutlet->ZoneHitLevel(200000, 0.2f);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done.load());
    editing.unlock();
    audio.join();
    EXPECT_TRUE(done.load());
    EXPECT_FLOAT_EQ(level, 1.0f);
}

// Where the engine puts a head-and-rim stroke of a two-zone pad (rim layout):
// the rim's share of the head, 0 at the head's end to 127 from equal on.
int RimPosition(int head, int rim) {
    return head > rim ? (rim * 100 / head) * 127 / 100 : 127;
}

TEST_F(AudioEngineHit, TwoZonePadResolvesEveryStrokeInsideTheHitWithItsPosition) {
    // Track 1 is a pad with its head on channel 0 and its rim on channel 1 of
    // device 4 and sends its position as a control change; track 2 is a
    // second pad on channel 2, which hears a weak copy of every head stroke.
    // The idle resolver never runs here, so a group that waited for its wait
    // time would never play: every note below was resolved inside the hit.
    Kit(2, {{1, 0, 204000, 500}, {1, 1, 204001, 500}, {2, 0, 204002, 500}});
    TrackRecord& pad = store->tracks[1];
    pad.zoneCount = 2;
    pad.ccOutput = true;
    for (float share : {0.2f, 0.25f, 0.35f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(share);
        output.sent.clear();
        const float peaks[] = {0.9f, 0.45f, 0.7f};
        const long spacing = 10000;
        // Whole blocks of 256 frames, as a card delivers them.
        const long block = 256;
        const long length = (spacing * 4 + block - 1) / block * block;
        std::vector<std::vector<float>> signal(3, std::vector<float>(length, 0.0f));
        for (int k = 0; k < 3; ++k) {
            const TriggerShape head{peaks[k], 480.0, 0.0}, rim{peaks[k] * share, 480.0, 0.0},
                copy{peaks[k] * 0.15f, 480.0, 0.0};
            for (long i = 0; i < head.Length(); ++i) {
                signal[0][1000 + k * spacing + i] = head.At(i);
                signal[1][1003 + k * spacing + i] = rim.At(i);
                signal[2][1012 + k * spacing + i] = copy.At(i);
            }
        }
        HitDetector det(4, "card", 3, hitOutlet.get());
        for (size_t pos = 0; pos < signal[0].size(); pos += block) {
            const float* channels[] = {&signal[0][pos], &signal[1][pos], &signal[2][pos]};
            det.Run(channels, block, false);
            Advance(5);  // about a block of 256 frames at 48 kHz
        }
        std::vector<Bytes> want;
        for (int k = 0; k < 3; ++k) {
            // What the detector measures: the zone's loudest sample at 500 %.
            const float rimPeak = *std::max_element(signal[1].begin() + k * spacing,
                                                    signal[1].begin() + (k + 1) * spacing);
            const int head = HitDetector::Velocity(5.0f * peaks[k], 0.0);
            const int rim = HitDetector::Velocity(float(5.0 * rimPeak), 0.0);
            const int position = RimPosition(head, rim);
            want.push_back({0xB9, 1, static_cast<unsigned char>(position)});
            want.push_back({0x99, 36, static_cast<unsigned char>(head)});
            want.push_back({0x89, 36, 0});  // a stroke has no release: its note ends at once
            EXPECT_EQ(pad.positionHistory[head][Process::positionRingIndex - 3 + k], position) << k;
        }
        EXPECT_EQ(output.sent, want)
            << "position, head note and its note-off of each stroke, nothing from pad 2";
        EXPECT_FALSE(pad.waiting);
    }
}

}  // namespace
