/*
 * Tests how TrackStore adds and deletes tracks, moves records between slots, copies its slot set,
 * and sets its option defaults. The store never draws anything itself; it asks a view through
 * TrackStoreView, and asks or tells the user through a message service. Here RecordingView logs
 * each window call as a string, and MessageRecorder writes its boxes and questions into the same
 * vector. One list therefore shows the order of strip creation, meter updates, panel refreshes,
 * scroll bar updates and dialogs for each store call.
 */
#include "engine/TrackStore.h"
#include "engine/TrackStoreView.h"
#include "tests/engine/MessageRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the store asks of its windows.
class RecordingView : public TrackStoreView {
public:
    void CreateStrip(TrackStore&, int track) override {
        calls.push_back("create " + std::to_string(track));
    }
    void DestroyStrip(TrackStore&, int track) override {
        calls.push_back("destroy " + std::to_string(track));
    }
    // The return value tells the store whether the moved strip should take the selection. One
    // delete test sets focusedAfterMove to 2 and then expects selectedTrack to be 2.
    bool MoveStrip(TrackStore&, int track) override {
        calls.push_back("move " + std::to_string(track));
        return track == focusedAfterMove;
    }
    void SetStripMeter(TrackStore&, int track, int level) override {
        calls.push_back("meter " + std::to_string(track) + " " + std::to_string(level));
    }
    void RefreshPanel() override { calls.push_back("refresh"); }
    void UpdateScrollBar(int count) override { calls.push_back("scroll " + std::to_string(count)); }

    // -1 matches no track number, so by default no moved strip takes the selection.
    int focusedAfterMove = -1;
    std::vector<std::string> calls;
};

class TrackStoreTest : public ::testing::Test {
protected:
    // The view and message service are attached before each test body runs. Every question is
    // answered yes unless a test sets answer to false.
    void SetUp() override {
        store->SetView(&view);
        store->SetMessages(&messages);
        messages.answer = true;
    }

    void AddTriggers(int count) {
        for (int i = 0; i < count; ++i) store->AddTriggerTrack();
    }

    std::unique_ptr<TrackStore> store = std::make_unique<TrackStore>();
    RecordingView view;
    // Its boxes and questions among the window calls, in the order asked.
    MessageRecorder messages{view.calls};
};

// Tracks are numbered from 1, so 101 slots hold at most the 100 tracks that the limit test adds.
TEST_F(TrackStoreTest, ConstructionLeavesOptionsAndCountersZero) {
    auto fresh = std::make_unique<TrackStore>();
    EXPECT_EQ(fresh->trackCount, 0);
    EXPECT_EQ(fresh->selectedTrack, 0);
    EXPECT_FALSE(fresh->meters);
    EXPECT_EQ(fresh->retriggerSafty, 0);
    EXPECT_EQ(fresh->tracks.size(), 101u);
}

// A first trigger track gets its notes, curves and thresholds from the store. The view is told
// create, meter 100, refresh, scroll, in that order.
TEST_F(TrackStoreTest, FirstTriggerTrackPlaysNote36AtTheLeftEdge) {
    store->AddTriggerTrack();
    const TrackRecord& track = store->tracks[1];
    EXPECT_EQ(store->trackCount, 1);
    EXPECT_EQ(track.type, TRACK_TRIGGER);
    EXPECT_EQ(track.number, 1);
    EXPECT_EQ(track.x, 0);
    EXPECT_EQ(track.name, "Trigger");
    EXPECT_NE(track.imagePath.find("/Images/Snare.bmp"), std::string::npos);
    for (int zone = 0; zone < TrackRecord::ZONES; ++zone) {
        EXPECT_EQ(track.midiNote[zone], 36);
        EXPECT_TRUE(track.basicOutput[zone]);
        EXPECT_TRUE(track.alternatingEnabled[zone][1]);
        EXPECT_FALSE(track.alternatingEnabled[zone][2]);
        EXPECT_TRUE(track.velocityControlEnabled[zone][0]);
        EXPECT_EQ(track.ccControlThresholds[zone][0], 63);
        EXPECT_EQ(track.velocityControlThresholds[zone][0], 63);
        EXPECT_EQ(track.velocityCurve[zone][0], 1);
        EXPECT_EQ(track.velocityCurve[zone][126], 127);
        ASSERT_EQ(track.curvePoints[zone].size(), 2u);
        EXPECT_EQ(track.curvePoints[zone][0].y, 200);
        EXPECT_EQ(track.curvePoints[zone][1].x, 250);
    }
    EXPECT_TRUE(track.zoneControlEnabled[1]);
    EXPECT_EQ(track.zoneControlThresholds[0], 63);
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"create 1", "meter 1 100", "refresh", "scroll 1"}));
}

// Notes and positions grow with the track number. Track 10 plays 36 + 9 = 45 and sits at 9 × 82 =
// 738, where 82 is the step also seen for track 2.
TEST_F(TrackStoreTest, TenthTrackGetsNote45AndX738) {
    AddTriggers(10);
    EXPECT_EQ(store->tracks[10].midiNote[0], 45);
    EXPECT_EQ(store->tracks[10].x, 738);
}

// A MidiCC track leaves note, channel and basic output at the record defaults. Its view calls
// differ from a trigger's: the scroll update comes before the meter, and the meter is set to 1.
TEST_F(TrackStoreTest, MidiCCTrackKeepsRecordDefaults) {
    store->AddMidiCCTrack();
    const TrackRecord& track = store->tracks[1];
    EXPECT_EQ(track.type, TRACK_MIDICC);
    EXPECT_EQ(track.name, "MidiCC");
    EXPECT_NE(track.imagePath.find("/Images/HiHat.bmp"), std::string::npos);
    EXPECT_EQ(track.midiNote[0], 0);
    EXPECT_EQ(track.midiChannel[0], 10);
    EXPECT_FALSE(track.basicOutput[0]);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"create 1", "scroll 1", "meter 1 1"}));
}

// Once 100 tracks exist, a further add changes no slot. It only shows a centred message, which is
// the single logged call.
TEST_F(TrackStoreTest, HundredthTrackIsAddedAndTheNextRefused) {
    AddTriggers(100);
    EXPECT_EQ(store->trackCount, 100);
    view.calls.clear();
    store->AddMidiCCTrack();
    EXPECT_EQ(store->trackCount, 100);
    EXPECT_EQ(store->tracks[100].type, TRACK_TRIGGER);
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{
                  "message Message: You have reached the maximum allowed tracks.  100"}));
    EXPECT_EQ(messages.looks, std::vector<int>{MessageService::CENTRED});
}

// Counting up from 36, track 92 reaches 36 + 91 = 127. Tracks 93 to 100 would pass 127, so every
// zone note is held at 127.
TEST_F(TrackStoreTest, HighTrackNumbersKeepTheirNoteAValidMidiByte) {
    AddTriggers(100);
    EXPECT_EQ(store->tracks[92].midiNote[0], 127);
    for (int track = 93; track <= 100; ++track)
        EXPECT_EQ(store->tracks[track].midiNote[2], 127) << "track " << track;
}

// Deleting track 2 moves track 3's record into slot 2. It keeps its name, notes and run-time
// state, but gets x and number for its new place. Slot 3 becomes empty. The selection follows
// MoveStrip's answer for track 2. The question is asked before any strip is destroyed.
TEST_F(TrackStoreTest, DeletingTrackTwoMovesTrackThreeDownWithItsState) {
    AddTriggers(3);
    store->tracks[3].name = "Floor tom";
    store->tracks[3].lastHitTime[0] = 777.0;
    store->tracks[3].alternatingStep[1] = 2;
    view.calls.clear();
    view.focusedAfterMove = 2;

    store->DeleteTrack(2, true);

    EXPECT_EQ(store->trackCount, 2);
    const TrackRecord& moved = store->tracks[2];
    EXPECT_EQ(moved.name, "Floor tom");
    EXPECT_EQ(moved.x, 82);
    EXPECT_EQ(moved.number, 2);
    EXPECT_EQ(moved.midiNote[0], 38);  // keeps its settings
    EXPECT_EQ(moved.lastHitTime[0], 777.0);
    EXPECT_EQ(moved.alternatingStep[1], 2);
    EXPECT_EQ(store->tracks[3].type, TRACK_EMPTY);
    EXPECT_EQ(store->selectedTrack, 2);
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"ask Delete?: Are you sure you want to delete this track ?",
                                        "destroy 2", "move 2", "scroll 2"}));
    // The question is kept above every other window.
    EXPECT_EQ(messages.looks, std::vector<int>{MessageService::ON_TOP | MessageService::CENTRED});
}

// A slot freed by deletion must not lend its old timing or input settings to the track that next
// takes it.
TEST_F(TrackStoreTest, TrackAddedAfterADeletionStartsFromDefaults) {
    AddTriggers(2);
    store->tracks[2].retriggerTime[0] = 40;
    store->tracks[2].inputId[0] = 100036;
    store->DeleteTrack(2, false);
    store->AddMidiCCTrack();
    EXPECT_EQ(store->tracks[2].type, TRACK_MIDICC);
    EXPECT_EQ(store->tracks[2].retriggerTime[0], 0);
    EXPECT_EQ(store->tracks[2].inputId[0], 0);
    EXPECT_EQ(store->tracks[2].x, 82);
}

// Records move with their rings when a lower track is deleted. The freed top slot owns no rings
// until an add gives it fresh, zeroed ones.
TEST_F(TrackStoreTest, TracksMoveWithTheirRingsAndANewTrackGetsEmptyOnes) {
    AddTriggers(3);
    store->tracks[1].positionHistory[10][5] = 1;
    store->tracks[3].positionHistory[10][5] = 7;
    store->tracks[3].velocityHistory[20][6] = 9;
    store->DeleteTrack(1, false);
    EXPECT_EQ(store->tracks[2].positionHistory[10][5], 7);
    EXPECT_EQ(store->tracks[2].velocityHistory[20][6], 9);
    EXPECT_EQ(store->tracks[2].number, 2);
    // The freed slot is an empty record that owns no rings.
    EXPECT_EQ(store->tracks[3].type, TRACK_EMPTY);
    EXPECT_FALSE(store->tracks[3].positionHistory);
    store->AddTriggerTrack();
    ASSERT_TRUE(store->tracks[3].positionHistory);
    EXPECT_EQ(store->tracks[3].positionHistory[10][5], 0);
    EXPECT_EQ(store->tracks[3].velocityHistory[20][6], 0);
}

// TrackSlots copies, whether constructed or assigned, keep each record's settings but drop its
// rings. Swapping two slot sets exchanges their storage, which the unchanged record address shows,
// so the rings go with the records.
TEST_F(TrackStoreTest, ACopyOfTheSlotsTakesTheTracksButNotTheirRings) {
    AddTriggers(2);
    store->tracks[2].name = "Ride";
    store->tracks[2].positionHistory[1][1] = 3;
    TrackSlots snapshot(store->tracks);
    EXPECT_EQ(snapshot.size(), 101u);
    EXPECT_EQ(snapshot[2].name, "Ride");
    EXPECT_EQ(snapshot[2].type, TRACK_TRIGGER);
    EXPECT_FALSE(snapshot[2].positionHistory);
    store->tracks[2].name = "Crash";
    snapshot = store->tracks;
    EXPECT_EQ(snapshot[2].name, "Crash");
    EXPECT_FALSE(snapshot[2].velocityHistory);

    // Swapping whole slot sets (a kit load) moves the records, rings and all.
    const TrackRecord* crash = &store->tracks[2];
    std::swap(snapshot, store->tracks);
    EXPECT_EQ(&snapshot[2], crash);
    EXPECT_EQ(snapshot[2].positionHistory[1][1], 3);
    EXPECT_FALSE(store->tracks[2].positionHistory);
}

// Answering no to the delete question must leave the count and the slot untouched.
TEST_F(TrackStoreTest, AnsweringNoChangesNothing) {
    AddTriggers(2);
    messages.answer = false;
    store->DeleteTrack(1, true);
    EXPECT_EQ(store->trackCount, 2);
    EXPECT_EQ(store->tracks[1].type, TRACK_TRIGGER);
}

// With no view or message service attached, a delete that must ask does nothing. A delete that
// does not ask still goes ahead.
TEST_F(TrackStoreTest, WithoutAViewNothingIsDeletedThatAsks) {
    auto headless = std::make_unique<TrackStore>();
    headless->AddTriggerTrack();
    headless->DeleteTrack(1, true);
    EXPECT_EQ(headless->trackCount, 1);
    headless->DeleteTrack(1, false);
    EXPECT_EQ(headless->trackCount, 0);
}

// Slot 0, a number past the count, and a negative number are each refused with a message. Only the
// first message's text is checked.
TEST_F(TrackStoreTest, DeletingAMissingTrackShowsItsMessage) {
    AddTriggers(2);
    view.calls.clear();
    for (int track : {0, 3, -1}) {
        store->DeleteTrack(track, false);
        EXPECT_EQ(store->trackCount, 2);
    }
    EXPECT_EQ(view.calls.size(), 3u);
    EXPECT_EQ(view.calls[0],
              "message Message: Error: attempting to delete a track that does not exist");
}

// DeleteAllTracks empties every used slot without asking, so the answer of no set here has no
// effect.
TEST_F(TrackStoreTest, DeleteAllTracksEmptiesTheStoreWithoutAsking) {
    AddTriggers(4);
    store->AddMidiCCTrack();
    messages.answer = false;
    store->DeleteAllTracks();
    EXPECT_EQ(store->trackCount, 0);
    for (int track = 1; track <= 5; ++track) EXPECT_EQ(store->tracks[track].type, TRACK_EMPTY);
}

// Construction left these options zero or false; SetOptionDefaults gives them their working
// values.
TEST_F(TrackStoreTest, OptionDefaultsAreTheDataFileDefaults) {
    store->SetOptionDefaults();
    EXPECT_TRUE(store->meters);
    EXPECT_FALSE(store->liveMode);
    EXPECT_EQ(store->mouseSensitivity, 10);
    EXPECT_FALSE(store->midiThru);
    for (bool channelOn : store->midiInputChannels) EXPECT_TRUE(channelOn);
    EXPECT_EQ(store->retriggerSafty, 5);
    EXPECT_EQ(store->retriggerThreshold, 150);
    EXPECT_EQ(store->flamAdjustment, 5);
    EXPECT_EQ(store->rollAdjustment, 15);
}

}  // namespace
