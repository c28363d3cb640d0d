// Multi-zone tracks, driven through Process::Send and the idle resolver with
// a controlled clock: when a group resolves, which zone plays, where the hit
// lies, the position control change, the history rings and wait-time learn.

#include "EngineFixture.h"

#include <chrono>
#include <future>
#include <thread>

namespace {

// Zone z listens to MIDI note 38 + 2z and plays note 60 + z; the position
// goes out as controller 1 on channel 10.
constexpr int FIRST_INPUT_NOTE = 38;
constexpr int FIRST_ZONE_NOTE = 60;
constexpr int POSITION_CONTROLLER = 1;

class MultiZoneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pad = &AddMultiZone(2);
    }

    TrackRecord& AddMultiZone(int zones) {
        const int track = store->trackCount + 1;
        TrackRecord& record = AddTrigger(0);
        record.zoneCount = zones;
        for (int zone = 0; zone < TrackRecord::ZONES; ++zone) {
            record.inputId[zone] = MidiInput(track - 1, FIRST_INPUT_NOTE + 2 * zone);
            record.midiNote[zone] = FIRST_ZONE_NOTE + zone;
        }
        record.ccOutput = true;
        record.ccOutputNote = POSITION_CONTROLLER;
        return record;
    }

    // Zone `zone` of track `track` reports velocity.
    void Zone(int zone, int velocity, int track = 1) {
        Midi({0x99, static_cast<unsigned char>(FIRST_INPUT_NOTE + 2 * zone),
              static_cast<unsigned char>(velocity)},
             track - 1);
    }

    // Every zone reports at once (a zone with velocity 0 stays silent).
    void HitAll(std::initializer_list<int> velocities) {
        int zone = 0;
        for (int velocity : velocities) {
            if (velocity > 0) Zone(zone, velocity);
            ++zone;
        }
    }

    // The position control change and the note-on of one resolved hit.
    struct Resolved {
        int position = -1;
        Bytes note;
    };
    Resolved TakeResolved() {
        Resolved result;
        for (const Bytes& message : output.sent) {
            if (message[0] == 0xB9 && message[1] == POSITION_CONTROLLER)
                result.position = message[2];
            else
                result.note = message;
        }
        output.sent.clear();
        return result;
    }

    TrackRecord* pad = nullptr;
};

TEST_F(MultiZoneTest, PositionAndWinnerOfEveryLayout) {
    struct Case {
        const char* name;
        bool rim;
        int zones;
        int velocity[3];
        int gravity[3];
        int position;
        int winner;
    };
    const Case cases[] = {
        {"rim, head louder", true, 2, {100, 50, 0}, {0, 0, 0}, 63, 0},
        {"rim, rim louder", true, 2, {50, 100, 0}, {0, 0, 0}, 127, 1},
        {"rim, equal", true, 2, {80, 80, 0}, {0, 0, 0}, 127, 0},
        {"centred, zone 1 louder", false, 2, {100, 50, 0}, {0, 0, 0}, 31, 0},
        {"centred, zone 2 louder", false, 2, {50, 100, 0}, {0, 0, 0}, 96, 1},
        {"centred, equal", false, 2, {80, 80, 0}, {0, 0, 0}, 64, 0},
        {"gravity moves the position, not the winner", true, 2, {100, 50, 0}, {0, 50, 0}, 127, 0},
        {"rim, three zones", true, 3, {100, 50, 25}, {0, 0, 0}, 47, 0},
        {"rim, three zones, third loudest", true, 3, {40, 40, 90}, {0, 0, 0}, 95, 2},
        {"centred, three zones", false, 3, {100, 50, 25}, {0, 0, 0}, 31, 0},
        {"centred, three zones, tie to the lower", false, 3, {50, 100, 100}, {0, 0, 0}, 80, 1},
        // Sums of 0 or below leave nothing to divide by: the stronger end.
        {"rim, both sums negative", true, 2, {50, 30, 0}, {-60, -50, 0}, 0, 0},
        {"rim, stronger sum zero", true, 2, {50, 10, 0}, {-50, -20, 0}, 0, 0},
        {"centred, both sums negative", false, 2, {30, 50, 0}, {-50, -60, 0}, 127, 1},
        {"centred, three sums zero", false, 3, {50, 50, 50}, {-50, -50, -50}, 64, 0},
        {"negative share is limited to 0", true, 2, {100, 10, 0}, {0, -50, 0}, 0, 0},
        {"huge gravity does not overflow", false, 2, {100, 50, 0}, {2000000000, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pad->lastZoneIsRim = c.rim;
        pad->zoneCount = c.zones;
        for (int zone = 0; zone < 3; ++zone) pad->zoneGravity[zone] = c.gravity[zone];
        Advance(100);
        HitAll({c.velocity[0], c.velocity[1], c.velocity[2]});
        const Resolved resolved = TakeResolved();
        EXPECT_EQ(resolved.position, c.position);
        EXPECT_EQ(resolved.note,
                  (Bytes{0x99, static_cast<unsigned char>(FIRST_ZONE_NOTE + c.winner),
                         static_cast<unsigned char>(c.velocity[c.winner])}));
    }
}

TEST_F(MultiZoneTest, GroupResolvesInsideTheLastZonesSendAndReturnsToIdle) {
    pad->waitTime = 50;
    Zone(0, 30);
    EXPECT_TRUE(pad->waiting);
    EXPECT_EQ(pad->waitStart, double(START_TIME));
    EXPECT_TRUE(output.sent.empty());
    Advance(10);
    Zone(0, 100);  // reports again: overwrites
    EXPECT_EQ(pad->waitStart, double(START_TIME));
    Advance(5);
    Zone(1, 50);
    const Resolved resolved = TakeResolved();
    EXPECT_EQ(resolved.position, 63);
    EXPECT_EQ(resolved.note, (Bytes{0x99, FIRST_ZONE_NOTE, 100}));
    EXPECT_FALSE(pad->waiting);
    EXPECT_EQ(pad->waitStart, 0.0);
    for (int zone = 0; zone < 3; ++zone) EXPECT_EQ(pad->zoneVelocity[zone], 0);
    EXPECT_FALSE(Process::ResolverPending());
}

TEST_F(MultiZoneTest, IdleResolverPlaysALonelyZoneOnlyAfterTheWaitTime) {
    struct Case {
        int zone;
        int position;
    };
    // A head alone lies at 0, a rim alone at 127.
    for (const Case& c : {Case{0, 0}, Case{1, 127}}) {
        SCOPED_TRACE(c.zone);
        Advance(100);
        const int64_t start = TestClock::milliseconds;
        Zone(c.zone, 90);
        EXPECT_TRUE(Process::ResolverPending());
        At(start + pad->waitTime - 1);
        Process::OnIdle();
        EXPECT_TRUE(output.sent.empty());
        EXPECT_TRUE(pad->waiting);
        At(start + pad->waitTime);
        Process::OnIdle();
        const Resolved resolved = TakeResolved();
        EXPECT_EQ(resolved.position, c.position);
        EXPECT_EQ(resolved.note,
                  (Bytes{0x99, static_cast<unsigned char>(FIRST_ZONE_NOTE + c.zone), 90}));
        EXPECT_FALSE(pad->waiting);
        EXPECT_FALSE(Process::ResolverPending());
        Process::OnIdle();
        EXPECT_TRUE(output.sent.empty());  // resolved once
    }
}

// The hit that leaves a group waiting wakes the resolver's thread once (a
// zone that reports again does not), and each pass tells that thread how
// long the group has left, so that it sleeps exactly until then.
TEST_F(MultiZoneTest, WaitingGroupWakesTheResolverOnceAndPassesTellWhenItIsDue) {
    Advance(100);
    const int64_t start = TestClock::milliseconds;
    EXPECT_EQ(Process::OnIdle(), Process::NO_GROUP_DUE);
    Zone(1, 80);
    EXPECT_EQ(outlet.resolverWakes, 1);
    At(start + 3);
    Zone(1, 90);  // the rim again, before the resolve
    EXPECT_EQ(outlet.resolverWakes, 1);
    EXPECT_DOUBLE_EQ(Process::OnIdle(), pad->waitTime - 3);
    EXPECT_TRUE(output.sent.empty());
    At(start + pad->waitTime);
    EXPECT_EQ(Process::OnIdle(), Process::NO_GROUP_DUE);
    EXPECT_EQ(TakeResolved().note, (Bytes{0x99, FIRST_ZONE_NOTE + 1, 90}));
    // The next stroke's first zone starts a new wait, and wakes it again.
    HitAll({100, 50});
    EXPECT_EQ(outlet.resolverWakes, 2);
    EXPECT_EQ(Process::OnIdle(), Process::NO_GROUP_DUE);
}

TEST_F(MultiZoneTest, PriorityChoosesTheZoneThatPlays) {
    struct Case {
        const char* name;
        int priority[2];
        bool rimFirst;  // order of the reports
        int winner;
    };
    const Case cases[] = {
        {"priority lifts the rim over a louder head", {0, 20}, false, 1},
        {"equal scores go to the lower zone", {0, 10}, false, 0},
        {"no score above 0: the zone reported last", {-200, -200}, false, 1},
        {"no score above 0, other order", {-200, -200}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pad->zonePriority[0] = c.priority[0];
        pad->zonePriority[1] = c.priority[1];
        Advance(100);
        if (c.rimFirst) {
            Zone(1, 90);
            Zone(0, 100);
        } else {
            Zone(0, 100);
            Zone(1, 90);
        }
        const Bytes note = TakeResolved().note;
        ASSERT_EQ(note.size(), 3u);
        EXPECT_EQ(note[1], FIRST_ZONE_NOTE + c.winner);
        EXPECT_EQ(note[2], c.winner == 0 ? 100 : 90);
    }
}

TEST_F(MultiZoneTest, NoScoreAboveZeroFromTheIdleResolverPlaysAZoneOfTheTrack) {
    // Track 2 plays its third zone from an axis: the engine last worked on
    // zone 3, which the two-zone track does not have.
    TrackRecord& other = AddTrigger(0);
    other.zoneCount = 3;
    other.inputId[2] = GameInput(0, 'X');
    pad->zonePriority[0] = -200;
    pad->zonePriority[1] = -200;
    Zone(0, 100);
    Send(SIGNAL_GAME_DEVICE, {0, 'X', 100});
    ASSERT_EQ(Process::currentZone, 2);
    output.sent.clear();
    Advance(pad->waitTime);
    Process::OnIdle();
    EXPECT_EQ(TakeResolved().note, (Bytes{0x99, FIRST_ZONE_NOTE, 100}));
}

TEST_F(MultiZoneTest, PositionControlChangeIsLimitedAndLogged) {
    struct Case {
        int low, high, position, sent;
    };
    const Case cases[] = {
        {10, 100, 5, 10}, {10, 100, 120, 100}, {10, 100, 64, 64}, {100, 10, 50, 10}};
    outlet.statusShown = true;
    pad->ccOutputChannel = 3;
    Process::currentTrack = 1;
    for (const Case& c : cases) {
        pad->ccOutputLimiterLow = c.low;
        pad->ccOutputLimiterHigh = c.high;
        Process::SendPositionCC(c.position);
        ASSERT_FALSE(output.sent.empty());
        EXPECT_EQ(output.sent.back(),
                  (Bytes{0xB2, POSITION_CONTROLLER, static_cast<unsigned char>(c.sent)}));
        // Straight to the outputs: an Output line without latency, no meter.
        EXPECT_EQ(outlet.statusLines.back().kind, STATUS_KIND_OUTPUT);
        EXPECT_EQ(outlet.statusLines.back().text, "Midi CC: 3  1  " + std::to_string(c.sent));
    }
    EXPECT_TRUE(outlet.meterLevels.empty());

    pad->ccOutput = false;
    output.sent.clear();
    Process::SendPositionCC(64);
    EXPECT_TRUE(output.sent.empty());
}

TEST_F(MultiZoneTest, ResolvedHitRunsTheRestOfTheChainWithItsPosition) {
    // Zone-controlled output: below position 63 note 70, from 63 on note 71.
    pad->zoneControlledOutput = true;
    pad->zoneControlNotes[0] = 70;
    pad->zoneControlNotes[1] = 71;
    // The level comes before the cut-off test here: 100 at level bias 100
    // plays 73, under the cut-off of 80.
    pad->levelBias = 100;
    pad->cutOffHigh[0] = 80;
    struct Case {
        int head, rim, note;
    };
    for (const Case& c : {Case{100, 50, 71}, Case{100, 40, 70}}) {
        Advance(100);
        HitAll({c.head, c.rim});
        EXPECT_EQ(output.sent.back(), (Bytes{0x99, static_cast<unsigned char>(c.note), 73}));
        EXPECT_EQ(output.sent.size(), 2u);  // position and note-on; the note-off waits
        EXPECT_EQ(pad->zoneControlLastNote, c.note);
        output.sent.clear();
        // The pad's note-off comes with its release, for the note it played.
        Midi({0x89, FIRST_INPUT_NOTE, 0});
        Midi({0x89, FIRST_INPUT_NOTE + 2, 0});
        EXPECT_EQ(output.sent, (std::vector<Bytes>{{0x89, static_cast<unsigned char>(c.note), 0}}));
        output.sent.clear();
    }
}

TEST_F(MultiZoneTest, HistoryRingsWrapAfterAThousandHitsAndAreSharedByAllTracks) {
    pad->waitTime = 1000;
    for (int hit = 0; hit < TrackRecord::HISTORY_COLUMNS; ++hit) {
        Advance(10);
        HitAll({100, 50});  // position 63
    }
    EXPECT_EQ(Process::positionRingIndex, 0);
    EXPECT_EQ(pad->positionHistory[100][999], 63);
    EXPECT_EQ(pad->velocityHistory[63][999], 100);
    EXPECT_EQ(pad->positionHistory[100][0], 63);

    Advance(10);
    HitAll({127, 127});  // position 127: the top rows
    EXPECT_EQ(pad->positionHistory[127][0], 127);
    EXPECT_EQ(pad->velocityHistory[127][0], 127);
    EXPECT_EQ(pad->positionHistory[100][1], 63);  // the next column is untouched
    EXPECT_EQ(Process::positionRingIndex, 1);
    EXPECT_EQ(Process::velocityRingIndex, 1);

    TrackRecord& second = AddMultiZone(2);
    Advance(10);
    Zone(0, 90, 2);
    Zone(1, 90, 2);
    EXPECT_EQ(second.positionHistory[90][1], 127);
    EXPECT_EQ(second.velocityHistory[127][1], 90);
    EXPECT_EQ(Process::positionRingIndex, 2);
}

TEST_F(MultiZoneTest, WaitTimeLearnWaitsForAllZonesAndTakesTheSpread) {
    struct Case {
        int spread, waitTime;
    };
    // Spreads longer than the wait time and shorter than 100 ms are taken + 1.
    const Case cases[] = {{30, 31}, {5, 10}, {10, 10}, {99, 100}, {100, 10}, {150, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spread);
        pad->waitTime = 10;
        Process::waitTimeLearnTrack = 1;
        Process::waitTimeLearn = true;
        outlet.learned.clear();
        Advance(200);
        Zone(0, 100);
        EXPECT_FALSE(Process::ResolverPending());  // nothing for idle passes to do
        Advance(c.spread);
        Process::OnIdle();
        EXPECT_TRUE(output.sent.empty());
        Zone(1, 50);
        EXPECT_EQ(TakeResolved().position, 63);
        EXPECT_EQ(pad->waitTime, c.waitTime);
        if (c.waitTime != 10) {
            ASSERT_EQ(outlet.learned.size(), 1u);
            EXPECT_EQ(outlet.learned[0].kind, LEARNED_WAIT_TIME);
            EXPECT_EQ(outlet.learned[0].track, 1);
            EXPECT_EQ(outlet.learned[0].value, c.waitTime);
        } else {
            EXPECT_TRUE(outlet.learned.empty());
        }
    }
}

TEST_F(MultiZoneTest, IdleResolverTakesOverWhenWaitTimeLearnEnds) {
    TrackRecord& other = AddMultiZone(2);
    Process::waitTimeLearnTrack = 1;
    Process::waitTimeLearn = true;
    Zone(0, 100);
    EXPECT_FALSE(Process::ResolverPending());
    Zone(0, 80, 2);  // another track waits as usual
    EXPECT_TRUE(Process::ResolverPending());
    Advance(50);
    Process::OnIdle();
    EXPECT_FALSE(other.waiting);
    EXPECT_TRUE(pad->waiting);
    EXPECT_FALSE(Process::ResolverPending());
    output.sent.clear();

    Process::waitTimeLearn = false;
    Process::waitTimeLearnTrack = 0;
    Process::OnIdle();
    EXPECT_FALSE(pad->waiting);
    EXPECT_EQ(TakeResolved().note, (Bytes{0x99, FIRST_ZONE_NOTE, 100}));
}

TEST_F(MultiZoneTest, IdleResolverDoesNotWaitForTheEngineLockWhileNoGroupWaits) {
    HitAll({100, 50});
    Process::OnIdle();  // a pass that finds nothing waiting
    std::unique_lock<std::mutex> held(Process::engineLock);
    auto pass = std::async(std::launch::async, [] { Process::OnIdle(); });
    const bool returned = pass.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    held.unlock();
    pass.wait();
    EXPECT_TRUE(returned);
}

}  // namespace
