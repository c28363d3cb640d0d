/*
 * Tests TrackRecord's reset, its default values, and how copying and moving treat its two history
 * rings. Reset is checked on a record whose fields, curves and ring cells were all changed first.
 * Copy assignment and copy construction are expected to carry settings and run-time state but
 * leave the rings behind, while a move carries the rings with everything else. The rings exist
 * only after MakeHistoryRings, so every test that reads or writes them calls it first.
 */
#include "engine/TrackRecord.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TrackRecord, ResetMakesAnEmptySlotEvenAfterChanges) {
    auto record = std::make_unique<TrackRecord>();
    record->type = TRACK_TRIGGER;
    record->zoneCount = 3;
    record->reverseCC = true;
    record->name = "Snare";
    record->curvePoints[1] = {{0, 200}};
    record->velocityCurve[2][126] = 99;
    // The rings must exist before any cell is written; this test writes a high cell so Reset can
    // be seen clearing it.
    record->MakeHistoryRings();
    record->positionHistory[127][999] = 5;
    // Reset is expected to clear the rings' contents while keeping them, since a ring cell is
    // still read after it.
    record->Reset();

    EXPECT_EQ(record->type, TRACK_EMPTY);
    EXPECT_EQ(record->zoneCount, 1);
    EXPECT_FALSE(record->reverseCC);
    EXPECT_TRUE(record->name.empty());
    EXPECT_TRUE(record->curvePoints[1].empty());
    EXPECT_EQ(record->velocityCurve[2][126], 0);
    EXPECT_EQ(record->positionHistory[127][999], 0);
    // After a reset, each zone's device text is the placeholder sentence, not an empty string.
    for (int zone = 0; zone < TrackRecord::ZONES; ++zone)
        EXPECT_EQ(record->deviceText[zone], "no device selected");
}

// These are the values of a record that no add method of the store has touched yet.
TEST(TrackRecord, DefaultsMatchANewTrackBeforeTheStoreSetsIt) {
    auto record = std::make_unique<TrackRecord>();
    EXPECT_EQ(record->waitTime, 10);
    EXPECT_EQ(record->preGain[2], 500);
    EXPECT_EQ(record->compressorHigh[0], 127);
    EXPECT_EQ(record->compressorHighPercent[0], 100);
    EXPECT_EQ(record->compressorLowPercent[1], 100);
    EXPECT_EQ(record->cutOffHigh[1], 127);
    EXPECT_TRUE(record->noteOff[2]);
    EXPECT_EQ(record->alternatingResetTime[0], 1000);
    EXPECT_EQ(record->pedalVolume, 127);
    EXPECT_EQ(record->pedalNote, 1);
    EXPECT_EQ(record->pedalSpeedIntensity, 100);
    EXPECT_EQ(record->level, 100);
    EXPECT_EQ(record->levelBias, 127);
    EXPECT_EQ(record->midiChannel[2], 10);
    EXPECT_TRUE(record->lastZoneIsRim);
    EXPECT_EQ(record->ccOutputChannel, 10);
    EXPECT_EQ(record->ccOutputNote, 1);
    EXPECT_EQ(record->ccOutputLimiterHigh, 127);
}

TEST(TrackRecord, CopyTakesSettingsAndRunTimeStateButNotTheRings) {
    auto from = std::make_unique<TrackRecord>();
    from->MakeHistoryRings();
    from->name = "Tom";
    from->lastHitTime[1] = 1234.0;
    from->maskedVelocity[1] = 40;
    from->alternatingStep[2] = 3;
    from->velocitySentTime[0][255] = 9.0;
    from->positionHistory[127][3] = 64;   // velocity 127 has its own row
    from->velocityHistory[127][4] = 100;  // so has position 127
    from->curvePoints[0] = {{1, 2}, {3, 4}};
    auto to = std::make_unique<TrackRecord>();
    to->MakeHistoryRings();
    // This value is written so that the assignment below can be seen leaving the destination's own
    // ring in place: 1 stays, 64 does not arrive.
    to->positionHistory[127][3] = 1;
    *to = *from;
    EXPECT_EQ(to->name, "Tom");
    EXPECT_EQ(to->lastHitTime[1], 1234.0);
    EXPECT_EQ(to->maskedVelocity[1], 40);
    EXPECT_EQ(to->alternatingStep[2], 3);
    EXPECT_EQ(to->velocitySentTime[0][255], 9.0);
    ASSERT_EQ(to->curvePoints[0].size(), 2u);
    EXPECT_EQ(to->curvePoints[0][1].y, 4);
    // The assigned record keeps its own rings; a copy made anew has none.
    EXPECT_EQ(to->positionHistory[127][3], 1);
    // The source's 100 does not arrive either; the destination's ring keeps its zero.
    EXPECT_EQ(to->velocityHistory[127][4], 0);
    // A record built by copying starts with no rings, so both ring pointers test false.
    const TrackRecord copy(*from);
    EXPECT_EQ(copy.name, "Tom");
    EXPECT_FALSE(copy.positionHistory);
    EXPECT_FALSE(copy.velocityHistory);
    // The source keeps what it had.
    EXPECT_EQ(from->positionHistory[127][3], 64);
}

TEST(TrackRecord, MoveCarriesTheRingsWithTheRest) {
    auto from = std::make_unique<TrackRecord>();
    from->MakeHistoryRings();
    from->name = "Tom";
    from->lastHitTime[1] = 1234.0;
    from->positionHistory[127][3] = 64;
    from->velocityHistory[127][4] = 100;
    auto to = std::make_unique<TrackRecord>();
    *to = std::move(*from);
    EXPECT_EQ(to->name, "Tom");
    EXPECT_EQ(to->lastHitTime[1], 1234.0);
    EXPECT_EQ(to->positionHistory[127][3], 64);
    EXPECT_EQ(to->velocityHistory[127][4], 100);
    // A record built by moving from a record that itself received moved rings still holds them.
    const TrackRecord moved(std::move(*to));
    EXPECT_EQ(moved.positionHistory[127][3], 64);
}

}  // namespace
