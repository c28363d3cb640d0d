// What the Trigger settings window does to a record, without the window.
#include "engine/TrackRecord.h"
#include "tracks/DrumTypes.h"
#include "tracks/SettingsBackup.h"
#include "tracks/TriggerRules.h"

#include <array>
#include <gtest/gtest.h>

using namespace TriggerRules;

// The cases pin the knob's two ends and its middle: 0 gives -127, 500 gives 0, and 999 and 1000
// give 126 and 127.
TEST(TriggerRules, PreGainOffsetSpansTheKnob) {
    const std::pair<int, int> cases[] = {{0, -127}, {500, 0}, {999, 126}, {1000, 127}};
    for (const auto& [gain, offset] : cases) EXPECT_EQ(PreGainOffset(gain), offset) << gain;
}

// MoveThumb clamps the moved thumb so the pair stays strictly ordered inside 0..127. When the
// other thumb is already at the range end, that other thumb moves one step instead.
TEST(TriggerRules, ThumbsStopShortOfEachOtherAndStayInRange) {
    struct Case {
        ThumbPair before;
        int thumb, value;
        ThumbPair after;
    };
    // Each case gives the pair before the move, the thumb index (0 is low, 1 is high), the
    // requested value and the expected pair. For example, {0,100} with thumb 0 moved to 120 stops
    // at 99.
    const Case cases[] = {
        {{0, 100}, 0, 100, {99, 100}},  // low runs into high: stops one short
        {{0, 100}, 0, 120, {99, 100}},
        {{20, 127}, 1, 20, {20, 21}},  // high runs into low
        {{20, 127}, 1, 5, {20, 21}},
        {{10, 90}, 0, 40, {40, 90}},  // free moves
        {{10, 90}, 1, 60, {10, 60}},
        // At the ends of the range the other thumb gives way instead of
        // leaving 0..127.
        {{0, 0}, 0, 0, {0, 1}},
        {{127, 127}, 1, 127, {126, 127}},
        {{5, 127}, 0, -3, {0, 127}},
        {{5, 120}, 1, 200, {5, 127}},
        {{126, 127}, 0, 127, {126, 127}},
        {{0, 1}, 1, 0, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.low << "/" << c.before.high << " thumb "
                                        << c.thumb << " to " << c.value);
        // Besides the exact result, every case must keep low >= 0, high <= 127 and low < high.
        const ThumbPair moved = MoveThumb(c.before, c.thumb, c.value);
        EXPECT_EQ(moved.low, c.after.low);
        EXPECT_EQ(moved.high, c.after.high);
        EXPECT_GE(moved.low, 0);
        EXPECT_LE(moved.high, 127);
        EXPECT_LT(moved.low, moved.high);
    }
}

// Choosing ZoneControlled from any zone, here zone 1, clears every per-zone mode flag in all three
// zones. Every zone then shows ZoneControlled.
TEST(TriggerRules, OutputModesClearTheOtherFlags) {
    TrackRecord r;
    for (int z = 0; z < 3; ++z) r.basicOutput[z] = r.sequenceOutput[z] = true;
    ApplyOutputMode(r, 1, OutputMode::ZoneControlled);
    EXPECT_TRUE(r.zoneControlledOutput);
    for (int z = 0; z < 3; ++z) {
        EXPECT_FALSE(r.basicOutput[z] || r.alternatingOutput[z] || r.ccControlledOutput[z] ||
                     r.velocityControlledOutput[z] || r.sequenceOutput[z])
            << z;
        EXPECT_EQ(ShownOutputMode(r, z), OutputMode::ZoneControlled);
    }
    // Picking a per-zone mode clears the track-wide zoneControlledOutput flag. Zone 0 is left with
    // no flag set, which shows as Basic.
    ApplyOutputMode(r, 2, OutputMode::Sequence);
    EXPECT_FALSE(r.zoneControlledOutput);
    EXPECT_TRUE(r.sequenceOutput[2]);
    EXPECT_FALSE(r.velocityControlledOutput[2]);
    EXPECT_EQ(ShownOutputMode(r, 0), OutputMode::Basic);  // nothing set: Basic
}

// When a record has several mode flags set, ShownOutputMode reports Sequence over Basic.
TEST(TriggerRules, LastSetFlagIsTheOneShown) {
    TrackRecord r;
    r.basicOutput[0] = r.sequenceOutput[0] = true;  // an old kit's mixture
    EXPECT_EQ(ShownOutputMode(r, 0), OutputMode::Sequence);
}

// Dropping to one zone turns off zone-controlled output and sets Basic on zone 0. After growing
// back to two zones, only the count is checked.
TEST(TriggerRules, OneZoneEndsZoneControlledOutput) {
    TrackRecord r;
    r.zoneCount = 3;
    ApplyOutputMode(r, 0, OutputMode::ZoneControlled);
    ApplyZoneCount(r, 1);
    EXPECT_EQ(r.zoneCount, 1);
    EXPECT_FALSE(r.zoneControlledOutput);
    EXPECT_TRUE(r.basicOutput[0]);
    ApplyZoneCount(r, 2);
    EXPECT_EQ(r.zoneCount, 2);
}

// Slots 0 and 1 enabled give one thumb. Threshold 63 splits the range into 1-62 and 63-127,
// because each range ends one below the next threshold.
TEST(TriggerRules, RangeLabelsFollowTheThresholds) {
    bool enabled[TrackRecord::SLOTS] = {true, true};
    int thresholds[TrackRecord::SLOTS] = {63};
    EXPECT_EQ(ThumbCount(enabled), 1);
    EXPECT_EQ(RangeLabel(0, thresholds, enabled), "1-62");
    EXPECT_EQ(RangeLabel(1, thresholds, enabled), "63-127");
    enabled[2] = true;
    thresholds[0] = 42;
    thresholds[1] = 84;
    EXPECT_EQ(ThumbCount(enabled), 2);
    EXPECT_EQ(RangeLabel(0, thresholds, enabled), "1-41");
    EXPECT_EQ(RangeLabel(1, thresholds, enabled), "42-83");
    EXPECT_EQ(RangeLabel(2, thresholds, enabled), "84-127");
    // Out of order thresholds show as they are.
    thresholds[0] = 80;
    thresholds[1] = 50;
    EXPECT_EQ(RangeLabel(1, thresholds, enabled), "80-49");
    // Disabling slot 1 gives zero thumbs even though slot 2 is still enabled.
    enabled[1] = false;
    EXPECT_EQ(ThumbCount(enabled), 0);
}

// A slot is in use only while every slot before it is: a gap (from a kit
// file, say) ends the chain there.
TEST(TriggerRules, SlotChainEndsAtTheFirstSlotNotInUse) {
    // Each case lists the flags before ChainSlots and the flags expected after it. In the "a gap
    // at row 3" case, rows 4, 5 and 9 are cleared.
    const struct {
        const char* name;
        std::array<bool, SLOT_ROWS> enabled, chained;
    } cases[] = {
        {"none", {}, {}},
        {"rows 0 and 1 stay whatever they are", {false, true}, {false, true}},
        {"unbroken", {true, true, true, true, true}, {true, true, true, true, true}},
        {"a gap at row 3", {true, true, true, false, true, true, false, false, false, true},
         {true, true, true}},
        {"all but row 2", {true, true, false, true, true, true, true, true, true, true},
         {true, true}},
        {"all", {true, true, true, true, true, true, true, true, true, true},
         {true, true, true, true, true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<bool, SLOT_ROWS> enabled = c.enabled;
        // ChainSlots edits the array in place. Arrays shorter than SLOT_ROWS in a case are padded
        // with false.
        ChainSlots(enabled.data());
        EXPECT_EQ(enabled, c.chained);
    }
}

// The list's size must equal DrumTypes::COUNT, and index 0 is the empty name.
TEST(TriggerRules, DrumTypeList) {
    const auto& names = DrumTypes::Names();
    ASSERT_EQ(static_cast<int>(names.size()), DrumTypes::COUNT);
    EXPECT_EQ(names[0], "");
    EXPECT_EQ(names[1], "Kick Drum");
    EXPECT_EQ(names[3], "Hi-Hat");
    EXPECT_EQ(names[5], "Snare 2");
    EXPECT_EQ(names[13], "Tom 8");
    EXPECT_EQ(names[18], "Splash 5");
    EXPECT_EQ(names[25], "Ride 2");
    EXPECT_EQ(names[28], "Cow Bell 1");
    EXPECT_EQ(names[31], "Wood Block 2");
    EXPECT_EQ(names[40], "Percussion 9");
}

// Take copies the record's settings, and Restore writes back only the edited settings. The strip's
// name and level and the engine's alternatingStep keep their newer values.
TEST(SettingsBackup, RestoresEditedSettingsAndLeavesTheStripsOwn) {
    TrackRecord r;
    r.name = "Snare";
    r.level = 80;
    r.midiNote[2] = 40;
    r.curvePoints[1] = {{0, 200}, {125, 50}, {250, 0}};
    r.zoneControlNotes[9] = 77;
    r.sequenceFile[0] = "/a.seq";
    SettingsBackup backup;
    backup.Take(r);

    r.name = "Kick";
    r.level = 20;
    r.midiNote[2] = 41;
    r.curvePoints[1].clear();
    r.zoneControlNotes[9] = 1;
    r.sequenceFile[0].clear();
    // This value is set after Take, so it tests that Restore leaves engine state alone.
    r.alternatingStep[0] = 5;  // engine state
    backup.Restore(r);

    EXPECT_EQ(r.midiNote[2], 40);
    EXPECT_EQ(r.curvePoints[1].size(), 3u);
    EXPECT_EQ(r.zoneControlNotes[9], 77);
    EXPECT_EQ(r.sequenceFile[0], "/a.seq");
    EXPECT_EQ(r.name, "Kick");  // the strip's, not undone
    EXPECT_EQ(r.level, 20);
    EXPECT_EQ(r.alternatingStep[0], 5);
}
