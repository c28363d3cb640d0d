// The Trigger settings window on a live track: every control writes its
// field at once and the next hit uses it; Cancel and the close box put back
// the last Ok; the zone and output-mode rules; a window built before its
// track's values were read.
#include "OwnLooks.h"
#include "TextFits.h"
#include "TriggerDialogFixture.h"

#include "engine/InputLearning.h"
#include "storage/KitFile.h"
#include "storage/TrackFields.h"
#include "tests/support/TempFolder.h"
#include "tracks/TriggerPictures.h"
#include "widgets/GCurve.h"
#include "widgets/GKnob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <unistd.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/dcscreen.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

using namespace TriggerTest;
using D = TriggerDialog;

namespace {

struct FieldCase {
    const char* name;
    int id;
    const char* typed;
    int expected;  // after the box's range
    std::function<int(const TrackRecord&)> field;
};

}  // namespace

TEST_F(TriggerDialogTest, EveryNumberBoxAndCheckBoxWritesItsFieldAtOnce) {
    TriggerDialog& dialog = AddTrackAndOpen();
    BuildEveryOutputEditor(dialog);
    SetZoneCount(dialog, 3);
    const FieldCase numbers[] = {
        {"midi note", D::ID_MIDI_NOTE, "45", 45, [](auto& r) { return r.midiNote[0]; }},
        {"midi channel", D::ID_MIDI_CHANNEL, "40", 16, [](auto& r) { return r.midiChannel[0]; }},
        {"retrigger", D::ID_RETRIGGER_TIME, "150", 150, [](auto& r) { return r.retriggerTime[0]; }},
        {"wait time", D::ID_WAIT_TIME, "25", 25, [](auto& r) { return r.waitTime; }},
        {"anti-machine-gun", D::ID_ANTI_MACHINE_GUN, "5000", 3000,
         [](auto& r) { return r.antiMachineGunTime[0]; }},
        {"crosstalk", D::ID_CROSSTALK, "150", 100, [](auto& r) { return r.crosstalk[0]; }},
        {"cc velocity note", D::ID_CC_VELOCITY_NOTE, "9", 9,
         [](auto& r) { return r.ccVelocityNote[0]; }},
        {"alternating reset", D::ID_ALTERNATING_RESET, "0", 1,
         [](auto& r) { return r.alternatingResetTime[0]; }},
        {"alternating slot 1", D::ID_ALTERNATING_FIRST_NOTE, "50", 50,
         [](auto& r) { return r.alternatingNotes[0][0]; }},
        {"alternating slot 10", D::ID_ALTERNATING_FIRST_NOTE + 9, "59", 59,
         [](auto& r) { return r.alternatingNotes[0][9]; }},
        {"cc control note", D::ID_CC_CONTROL_NOTE, "7", 7,
         [](auto& r) { return r.ccControlNote[0]; }},
        {"cc row 0", D::ID_CC_FIRST_NOTE, "60", 60, [](auto& r) { return r.ccControlNotes[0][0]; }},
        {"velocity row 9", D::ID_VELOCITY_FIRST_NOTE + 9, "69", 69,
         [](auto& r) { return r.velocityControlNotes[0][9]; }},
        {"zone row 9", D::ID_ZONE_FIRST_NOTE + 9, "70", 70,
         [](auto& r) { return r.zoneControlNotes[9]; }},
        {"zone 2 priority", D::ID_ZONE_PRIORITY_1 + 1, "-200", -127,
         [](auto& r) { return r.zonePriority[1]; }},
        {"zone 3 gravity", D::ID_ZONE_GRAVITY_1 + 2, "12", 12,
         [](auto& r) { return r.zoneGravity[2]; }},
        {"velocity balance", D::ID_VELOCITY_BALANCE, "33", 33,
         [](auto& r) { return r.velocityBalance; }},
        {"cc output channel", D::ID_CC_OUTPUT_CHANNEL, "0", 1,
         [](auto& r) { return r.ccOutputChannel; }},
        {"cc output note", D::ID_CC_OUTPUT_NOTE, "20", 20, [](auto& r) { return r.ccOutputNote; }},
        {"limiter high", D::ID_CC_OUTPUT_LIMITER_HIGH, "100", 100,
         [](auto& r) { return r.ccOutputLimiterHigh; }},
        {"limiter low", D::ID_CC_OUTPUT_LIMITER_LOW, "10", 10,
         [](auto& r) { return r.ccOutputLimiterLow; }},
        {"not a number", D::ID_MIDI_NOTE, "x", 0, [](auto& r) { return r.midiNote[0]; }},
    };
    for (const FieldCase& c : numbers) {
        SCOPED_TRACE(c.name);
        Type(dialog, c.id, c.typed);
        EXPECT_EQ(c.field(Record()), c.expected);
    }
    const std::pair<int, std::function<bool(const TrackRecord&)>> checks[] = {
        {D::ID_NOTE_OFF, [](auto& r) { return r.noteOff[0]; }},
        {D::ID_LAST_ZONE_RIM, [](auto& r) { return r.lastZoneIsRim; }},
        {D::ID_CC_OUTPUT, [](auto& r) { return r.ccOutput; }},
        {D::ID_CC_CONTROLLED_VELOCITY, [](auto& r) { return r.ccControlledVelocity[0]; }},
        {D::ID_ALTERNATING_RANDOM, [](auto& r) { return r.alternatingRandom[0]; }},
        {D::ID_SEQUENCE_OVERLAP, [](auto& r) { return r.sequenceOverlap[0]; }},
    };
    for (const auto& [id, field] : checks) {
        SCOPED_TRACE(id);
        for (bool on : {true, false, true}) {
            Tick(dialog, id, on);
            EXPECT_EQ(field(Record()), on);
        }
    }
    // Per-zone fields go to the zone shown.
    Press(dialog, D::ID_ZONE_1 + 2);
    Type(dialog, D::ID_MIDI_NOTE, "81");
    EXPECT_EQ(Record().midiNote[2], 81);
    EXPECT_EQ(Record().midiNote[0], 0);
    Select(dialog, D::ID_DRUM_TYPE, 5);
    EXPECT_EQ(Record().drumType, 5);
}

TEST_F(TriggerDialogTest, PreGainKnobWritesGainAndOffset) {
    TriggerDialog& dialog = AddTrackAndOpen();
    auto* knob = Control<GKnob>(dialog, D::ID_PRE_GAIN);
    ASSERT_NE(knob, nullptr);
    for (const auto& [gain, offset] : {std::pair{0, -127}, {500, 0}, {999, 126}, {1000, 127}}) {
        knob->SetValue(static_cast<float>(gain));
        GKnobEvent turn(wxEVT_GKNOB, D::ID_PRE_GAIN);
        turn.SetValue(static_cast<float>(gain));
        turn.SetEventObject(knob);
        knob->GetEventHandler()->ProcessEvent(turn);
        EXPECT_EQ(Record().preGain[0], gain);
        EXPECT_EQ(Record().preGainOffset[0], offset);
    }
}

// Each control changes what the very next hit sends.
TEST_F(TriggerDialogTest, TheNextHitUsesEachControl) {
    struct HitCase {
        const char* name;
        std::function<void(TriggerDialog&)> action;
        std::vector<int> velocities;  // the hits, in order
        // Expected (note, velocity) of each hit; note -1: no note, 0: the
        // track's own note; velocity -1: any.
        std::vector<std::pair<int, int>> expected;
        int channel = 10;
    };
    const HitCase cases[] = {
        {"midi note", [](TriggerDialog& d) { Type(d, D::ID_MIDI_NOTE, "45"); }, {100}, {{45, 100}}},
        {"midi channel",
         [](TriggerDialog& d) {
             Type(d, D::ID_MIDI_NOTE, "45");
             Type(d, D::ID_MIDI_CHANNEL, "3");
         },
         {100},
         {{45, 100}},
         3},
        {"compressor floor lifts soft hits",
         [](TriggerDialog& d) { Slide(d, D::ID_COMPRESSOR, 0, 100); },
         {10},
         {{0, 100}}},
        {"cut-off drops soft hits",
         [](TriggerDialog& d) { Slide(d, D::ID_CUT_OFF, 0, 50); },
         {30, 60},
         {{-1, 0}, {0, 60}}},
        {"alternating notes",
         [](TriggerDialog& d) {
             Choose(d, D::ID_ALTERNATING_OUTPUT);
             Type(d, D::ID_ALTERNATING_FIRST_NOTE, "50");
             Type(d, D::ID_ALTERNATING_FIRST_NOTE + 1, "51");
         },
         {100, 100, 100},
         {{50, 100}, {51, 100}, {50, 100}}},
        {"velocity controlled notes",
         [](TriggerDialog& d) {
             Choose(d, D::ID_VELOCITY_CONTROLLED_OUTPUT);
             Type(d, D::ID_VELOCITY_FIRST_NOTE, "60");
             Type(d, D::ID_VELOCITY_FIRST_NOTE + 1, "61");
             Slide(d, D::ID_VELOCITY_THRESHOLDS, 0, 80);
         },
         {79, 80},
         {{60, 79}, {61, 80}}},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        store->DeleteAllTracks();
        TriggerDialog& dialog = AddTrackAndOpen();
        c.action(dialog);
        for (size_t k = 0; k < c.velocities.size(); ++k) {
            SCOPED_TRACE(k);
            const std::vector<Bytes> sent = Hit(c.velocities[k]);
            if (c.expected[k].first < 0) {
                EXPECT_TRUE(sent.empty());
                continue;
            }
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0][0], 0x90 + c.channel - 1);
            const int note = c.expected[k].first ? c.expected[k].first : Record().midiNote[0];
            EXPECT_EQ(sent[0][1], note);
            if (c.expected[k].second >= 0) {
                EXPECT_EQ(sent[0][2], c.expected[k].second);
            }
        }
    }
}

TEST_F(TriggerDialogTest, PercentSliderRewritesTheCurveTable) {
    TriggerDialog& dialog = AddTrackAndOpen();
    Slide(dialog, D::ID_COMPRESSOR, 0, 100);
    EXPECT_EQ(Record().velocityCurve[0][9], 100);
    Slide(dialog, D::ID_LOW_PERCENT, 0, 0);
    EXPECT_EQ(Record().compressorLowPercent[0], 0);
    EXPECT_EQ(Record().velocityCurve[0][9], 10);  // no pull to the floor any more
    EXPECT_EQ(Hit(10)[0][2], 10);
}

TEST_F(TriggerDialogTest, CurveEditWritesPointsAndTable) {
    TriggerDialog& dialog = AddTrackAndOpen();
    auto* curve = Control<GCurve>(dialog, D::ID_CURVE);
    ASSERT_NE(curve, nullptr);
    const int before = Hit(63)[0][2];
    // A point pulled up in the middle, as a drag leaves it.
    curve->InsertPoint(wxPoint(125, 20));
    curve->UpdateTable();
    GCurveEvent edited(wxEVT_GCURVE, D::ID_CURVE);
    edited.SetEventObject(curve);
    curve->GetEventHandler()->ProcessEvent(edited);
    ASSERT_EQ(Record().curvePoints[0].size(), 3u);
    EXPECT_EQ(Record().curvePoints[0][1].x, 125);
    EXPECT_EQ(Record().curvePoints[0][1].y, 20);
    EXPECT_EQ(Record().velocityCurve[0][62], curve->table[62]);
    EXPECT_GT(Hit(63)[0][2], before + 30);
    // The other zones keep their curves.
    EXPECT_EQ(Record().curvePoints[1].size(), 2u);
}

TEST_F(TriggerDialogTest, DynamicsSlidersNeverLeaveTheirRange) {
    TriggerDialog& dialog = AddTrackAndOpen();
    for (int id : {D::ID_COMPRESSOR, D::ID_CUT_OFF}) {
        SCOPED_TRACE(id);
        auto* slider = Control<GSlider>(dialog, id);
        Slide(slider, 1, 100);
        Slide(slider, 0, 120);  // low thumb into the high one
        const bool compressor = id == D::ID_COMPRESSOR;
        auto low = [&] { return compressor ? Record().compressorLow[0] : Record().cutOffLow[0]; };
        auto high = [&] {
            return compressor ? Record().compressorHigh[0] : Record().cutOffHigh[0];
        };
        EXPECT_EQ(low(), 99);
        EXPECT_EQ(slider->GetValue(0), 99.0f);
        Slide(slider, 0, 20);
        Slide(slider, 1, 5);  // high thumb into the low one
        EXPECT_EQ(high(), 21);
        EXPECT_EQ(slider->GetValue(1), 21.0f);
        // Both thumbs at an end of the range: the other gives way.
        Slide(slider, 0, 0);
        Slide(slider, 1, 0);
        EXPECT_EQ(low(), 0);
        EXPECT_EQ(high(), 1);
        Slide(slider, 1, 127);
        Slide(slider, 0, 127);
        EXPECT_EQ(low(), 126);
        EXPECT_EQ(high(), 127);
    }
}

// Cancel and the close box both put back the state of the last Ok.
TEST_F(TriggerDialogTest, CancelAndCloseRestoreTheLastOk) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        store->DeleteAllTracks();
        dialogsBuilt = 0;
        TriggerDialog& dialog = AddTrackAndOpen();
        SetZoneCount(dialog, 3);
        Type(dialog, D::ID_MIDI_NOTE, "40");
        Press(dialog, D::ID_ZONE_1 + 1);
        Type(dialog, D::ID_MIDI_NOTE, "41");
        Choose(dialog, D::ID_VELOCITY_CONTROLLED_OUTPUT);
        Press(dialog, D::ID_OK);
        EXPECT_FALSE(dialog.IsShown());
        const TrackRecord atOk = Record();

        Open(1);
        Press(dialog, D::ID_ZONE_1 + 1);
        Type(dialog, D::ID_MIDI_NOTE, "50");
        Choose(dialog, D::ID_ALTERNATING_OUTPUT);
        Type(dialog, D::ID_ALTERNATING_FIRST_NOTE, "77");
        Slide(dialog, D::ID_COMPRESSOR, 0, 60);
        Select(dialog, D::ID_DRUM_TYPE, 7);
        SetZoneCount(dialog, 1);
        // The strip's own settings are not the window's to undo.
        trackPanel->StripOf(1)->nameEdit->SetValue("Floor Tom");
        if (closeBox)
            dialog.Close();
        else
            Press(dialog, D::ID_CANCEL);

        EXPECT_FALSE(dialog.IsShown());
        const TrackRecord& now = Record();
        EXPECT_EQ(now.name, "Floor Tom");
        TrackRecord expected = atOk;
        expected.name = now.name;
        EXPECT_TRUE(StoredFieldsEqual(now, expected)) << FirstDifferentField(now, expected);
        // The controls show zone 1 of the restored record, the tabs three zones.
        EXPECT_EQ(dialog.currentZone, 0);
        EXPECT_EQ(Control<GNumberBox>(dialog, D::ID_MIDI_NOTE)->GetValue(), "40");
        EXPECT_EQ(Control<wxChoice>(dialog, D::ID_ZONES)->GetSelection(), 2);
        EXPECT_TRUE(dialog.ZoneTabSelected(0)->IsShown());
        EXPECT_TRUE(dialog.ZoneTab(1)->IsShown());
        EXPECT_TRUE(dialog.ZoneTab(2)->IsShown());
        // The window is kept: the strip shows the same one again.
        EXPECT_EQ(&Open(1), &dialog);
        EXPECT_EQ(dialogsBuilt, 1);
    }
}

TEST_F(TriggerDialogTest, ZoneCountRules) {
    TriggerDialog& dialog = AddTrackAndOpen();
    auto* zoneRadio = Control<wxRadioButton>(dialog, D::ID_ZONE_CONTROLLED_OUTPUT);
    // One zone: no zone tabs, no Multi Zone page, no zone-controlled output.
    for (int z = 0; z < 3; ++z) {
        EXPECT_FALSE(dialog.ZoneTab(z)->IsShown());
        EXPECT_FALSE(dialog.ZoneTabSelected(z)->IsShown());
    }
    EXPECT_FALSE(dialog.PageTab("multiZone")->IsShown());
    EXPECT_FALSE(zoneRadio->IsEnabled());

    SetZoneCount(dialog, 2);
    EXPECT_EQ(Record().zoneCount, 2);
    EXPECT_TRUE(dialog.ZoneTabSelected(0)->IsShown());
    EXPECT_TRUE(dialog.ZoneTab(1)->IsShown());
    EXPECT_FALSE(dialog.ZoneTab(2)->IsShown());
    EXPECT_TRUE(dialog.PageTab("multiZone")->IsShown());
    EXPECT_TRUE(zoneRadio->IsEnabled());

    // Zone-controlled output chosen on zone 2 clears every zone's own mode.
    SetZoneCount(dialog, 3);
    Press(dialog, D::ID_ZONE_1 + 1);
    Choose(dialog, D::ID_ZONE_CONTROLLED_OUTPUT);
    EXPECT_TRUE(Record().zoneControlledOutput);
    for (int z = 0; z < 3; ++z)
        EXPECT_FALSE(Record().basicOutput[z] || Record().alternatingOutput[z] ||
                     Record().ccControlledOutput[z] || Record().velocityControlledOutput[z] ||
                     Record().sequenceOutput[z]);
    Press(dialog, D::ID_ZONE_1);
    EXPECT_TRUE(zoneRadio->GetValue());
    EXPECT_EQ(dialog.OutputPanelShown(), dialog.ZoneEditor());
    // A zone-controlled note is one per track, whichever zone is shown.
    Press(dialog, D::ID_ZONE_1 + 1);
    Type(dialog, D::ID_ZONE_FIRST_NOTE + 3, "90");
    Press(dialog, D::ID_ZONE_1);
    EXPECT_EQ(Control<GNumberBox>(dialog, D::ID_ZONE_FIRST_NOTE + 3)->GetValue(), "90");

    // Back to one zone: zone-controlled output ends and zone 1 shows Basic.
    dialog.ShowPage("multiZone");
    SetZoneCount(dialog, 1);
    EXPECT_FALSE(Record().zoneControlledOutput);
    EXPECT_TRUE(Record().basicOutput[0]);
    EXPECT_TRUE(Control<wxRadioButton>(dialog, D::ID_BASIC_OUTPUT)->GetValue());
    EXPECT_FALSE(dialog.Page("multiZone")->IsShown());
    EXPECT_TRUE(dialog.Page("input")->IsShown());
}

TEST_F(TriggerDialogTest, OutputModeOfAnOldKitMixture) {
    store->AddTriggerTrack();
    Record().basicOutput[0] = true;
    Record().sequenceOutput[0] = true;
    TriggerDialog& dialog = Open(1);
    EXPECT_TRUE(Control<wxRadioButton>(dialog, D::ID_SEQUENCE_OUTPUT)->GetValue());
    EXPECT_TRUE(Record().sequenceOutput[0]);
    EXPECT_FALSE(Record().basicOutput[0]);
    EXPECT_FALSE(Record().velocityControlledOutput[0]);
}

TEST_F(TriggerDialogTest, SlotChainAndThresholds) {
    TriggerDialog& dialog = AddTrackAndOpen();
    SlotEditor& alternating = *dialog.AlternatingEditor();
    for (int k = 0; k < SlotEditor::CHECKS; ++k) Tick(alternating.CheckBox(k), true);
    EXPECT_TRUE(Record().alternatingEnabled[0][9]);
    // Clearing the first check box clears and disables the rest.
    Tick(alternating.CheckBox(0), false);
    for (int k = 0; k < SlotEditor::CHECKS; ++k) {
        EXPECT_FALSE(Record().alternatingEnabled[0][k + 2]) << k;
        EXPECT_FALSE(alternating.CheckBox(k)->GetValue());
        EXPECT_EQ(alternating.CheckBox(k)->IsEnabled(), k == 0);
        EXPECT_FALSE(alternating.NoteBox(k + 2)->IsEnabled());
    }
    EXPECT_TRUE(alternating.NoteBox(0)->IsEnabled());
    EXPECT_TRUE(alternating.NoteBox(1)->IsEnabled());

    // A third velocity slot spreads the thumbs and stores them as thresholds.
    SlotEditor& velocity = *dialog.VelocityEditor();
    Slide(velocity.Slider(), 0, 63);
    EXPECT_EQ(Record().velocityControlThresholds[0][0], 63);
    EXPECT_EQ(velocity.RangeLabel(0)->GetLabel(), "1-62");
    EXPECT_EQ(velocity.RangeLabel(1)->GetLabel(), "63-127");
    Tick(velocity.CheckBox(0), true);
    EXPECT_EQ(velocity.Slider()->thumbCount, 2);
    EXPECT_EQ(Record().velocityControlThresholds[0][0], 42);
    EXPECT_EQ(Record().velocityControlThresholds[0][1], 84);
    EXPECT_EQ(velocity.RangeLabel(0)->GetLabel(), "1-41");
    EXPECT_EQ(velocity.RangeLabel(1)->GetLabel(), "42-83");
    EXPECT_EQ(velocity.RangeLabel(2)->GetLabel(), "84-127");
}

// A kit whose slot tables have a gap: the window chains them as soon as it
// is built, every editor's alike, whether its output mode is shown yet or
// not (the editors' controls come only with their mode).
TEST_F(TriggerDialogTest, SlotTablesWithAGapAreChainedWhenTheWindowIsBuilt) {
    store->AddTriggerTrack();
    for (bool* enabled : {Record().alternatingEnabled[0], Record().ccControlEnabled[0],
                          Record().velocityControlEnabled[0], Record().zoneControlEnabled}) {
        std::fill(enabled, enabled + TriggerRules::SLOT_ROWS, true);
        enabled[4] = false;  // slot 5 off: slots 6 to 10 cannot be in use
    }
    // Another zone's table waits until its zone is shown.
    std::fill(Record().alternatingEnabled[1], Record().alternatingEnabled[1] + 10, true);
    Record().alternatingEnabled[1][4] = false;
    TriggerDialog& dialog = Open(1);
    for (const bool* enabled : {Record().alternatingEnabled[0], Record().ccControlEnabled[0],
                                Record().velocityControlEnabled[0], Record().zoneControlEnabled}) {
        for (int row = 0; row < TriggerRules::SLOT_ROWS; ++row)
            EXPECT_EQ(enabled[row], row < 4) << "row " << row;
    }
    EXPECT_TRUE(Record().alternatingEnabled[1][9]);

    dialog.ShowPage("output");
    Choose(dialog, D::ID_ALTERNATING_OUTPUT);
    SlotEditor& alternating = *dialog.AlternatingEditor();
    EXPECT_EQ(dialog.OutputPanelShown(), &alternating);
    for (int k = 0; k < SlotEditor::CHECKS; ++k) {
        EXPECT_EQ(alternating.CheckBox(k)->GetValue(), k < 2) << k;
        EXPECT_EQ(alternating.CheckBox(k)->IsEnabled(), k < 3) << k;
    }
}

// The narrow field shows the chosen file's name, not the start of a long
// path; the track keeps the whole path.
TEST_F(TriggerDialogTest, SequenceFileComesOnlyFromTheChooser) {
    TriggerDialog& dialog = AddTrackAndOpen();
    ModalAnswer chosen;
    chosen.code = wxID_OK;
    chosen.directory = "/home/drummer/Korvadin/Sequencer/Live Set 2024";
    chosen.fileName = "groove.seq";
    {
        ScopedModalAnswerer answerer(chosen);
        Press(dialog, D::ID_SEQUENCE_FILE);
        ASSERT_EQ(answerer.Requests().size(), 1u);
        EXPECT_EQ(answerer.Requests()[0].message, "Load Korvadin Sequence");
        EXPECT_EQ(answerer.Requests()[0].wildcard, "Korvadin Sequence (*.seq)|*.seq");
    }
    EXPECT_EQ(Record().sequenceFile[0],
              "/home/drummer/Korvadin/Sequencer/Live Set 2024/groove.seq");
    EXPECT_EQ(dialog.SequenceText()->GetValue(), "groove.seq");
    // Shown again from the record (another zone and back, a cancel, a kit).
    dialog.UpdateControls();
    EXPECT_EQ(dialog.SequenceText()->GetValue(), "groove.seq");
    {
        ScopedModalAnswerer answerer(ModalAnswer{});  // cancelled
        Press(dialog, D::ID_SEQUENCE_FILE);
    }
    EXPECT_EQ(Record().sequenceFile[0], "");
    EXPECT_EQ(dialog.SequenceText()->GetValue(), "");
}

// A kit read in live mode: the window built with the strip shows the loaded
// values, and its Cancel keeps them.
TEST_F(TriggerDialogTest, LoadedKitInLiveModeIsShownAndBackedUp) {
    const TempFolder folder("trigger");
    const std::string path = folder / "kit.kvd";
    store->AddTriggerTrack();
    Record().midiNote[0] = 77;
    Record().zoneCount = 2;
    Record().retriggerTime[1] = 33;
    std::string error;
    ASSERT_TRUE(KitFile::Write(*store, path, &error)) << error;
    store->DeleteAllTracks();

    store->liveMode = true;
    store->AddTriggerTrack();  // a track of defaults whose window exists already
    ASSERT_EQ(dialogsBuilt, 1);
    const KitReadResult result = KitFile::Load(path, *store);
    ASSERT_TRUE(result.ShouldSwapIn());
    ASSERT_EQ(dialogsBuilt, 2);  // built with the new strip
    auto* dialog = dynamic_cast<TriggerDialog*>(trackPanel->StripOf(1)->settingsDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Backup().Values().midiNote[0], 77);
    EXPECT_EQ(Control<GNumberBox>(*dialog, D::ID_MIDI_NOTE)->GetValue(), "77");
    dialog->Show();
    dialog->Close();
    EXPECT_EQ(Record().midiNote[0], 77);
    EXPECT_EQ(Record().zoneCount, 2);
    EXPECT_EQ(Record().retriggerTime[1], 33);
}

// The values reach a track whose window was built before them.
TEST_F(TriggerDialogTest, ValuesReadAfterTheWindowWasBuiltBecomeItsBackup) {
    store->liveMode = true;
    store->AddTriggerTrack();
    auto* dialog = dynamic_cast<TriggerDialog*>(trackPanel->StripOf(1)->settingsDialog);
    ASSERT_NE(dialog, nullptr);
    Record().midiNote[0] = 66;
    Record().zoneCount = 3;
    Record().zoneGravity[2] = -5;
    trackPanel->StripOf(1)->UpdateFromTrack();
    EXPECT_EQ(Control<GNumberBox>(*dialog, D::ID_MIDI_NOTE)->GetValue(), "66");
    EXPECT_TRUE(dialog->ZoneTab(2)->IsShown());
    dialog->Show();
    dialog->Close();
    EXPECT_EQ(Record().midiNote[0], 66);
    EXPECT_EQ(Record().zoneCount, 3);
    EXPECT_EQ(Record().zoneGravity[2], -5);
}

TEST_F(TriggerDialogTest, RetriggerAndWaitDetection) {
    TriggerDialog& dialog = AddTrackAndOpen();
    SetZoneCount(dialog, 2);
    Type(dialog, D::ID_RETRIGGER_TIME, "20");
    Type(dialog, D::ID_WAIT_TIME, "30");
    Press(dialog, D::ID_ZONE_1 + 1);
    Type(dialog, D::ID_RETRIGGER_TIME, "25");
    Press(dialog, D::ID_OK);
    Open(1);

    Press(dialog, D::ID_ZONE_1 + 1);
    Type(dialog, D::ID_RETRIGGER_TIME, "60");
    Press(dialog, D::ID_RETRIGGER_DETECT);
    EXPECT_TRUE(Process::retriggerLearn);
    EXPECT_EQ(Process::retriggerLearnTrack, 1);
    EXPECT_EQ(Process::retriggerLearnZone, 1);
    EXPECT_FALSE(Control<GButton>(dialog, D::ID_RETRIGGER_DETECT)->IsShown());
    EXPECT_TRUE(Control<GButton>(dialog, D::ID_RETRIGGER_RESET)->IsShown());
    Press(dialog, D::ID_RETRIGGER_RESET);
    EXPECT_EQ(Record().retriggerTime[1], 0);
    dialog.ShowLearnedValue(LEARNED_RETRIGGER_TIME, 1, 42);
    EXPECT_EQ(Control<GNumberBox>(dialog, D::ID_RETRIGGER_TIME)->GetValue(), "42");

    Press(dialog, D::ID_WAIT_DETECT);
    EXPECT_EQ(Record().waitTime, 0);  // at once
    // A wait time the engine learns reaches the box of the track's window.
    trackPanel->ShowLearnedValue(LEARNED_WAIT_TIME, 1, 0, 17);
    EXPECT_EQ(Control<GNumberBox>(dialog, D::ID_WAIT_TIME)->GetValue(), "17");
    EXPECT_TRUE(Process::waitTimeLearn);
    EXPECT_EQ(Process::waitTimeLearnTrack, 1);
    Press(dialog, D::ID_WAIT_CANCEL);
    EXPECT_FALSE(Process::waitTimeLearn);
    EXPECT_EQ(Record().waitTime, 30);

    // The dialog's Cancel ends retrigger detection and restores its time.
    Press(dialog, D::ID_CANCEL);
    EXPECT_FALSE(Process::retriggerLearn);
    EXPECT_EQ(Record().retriggerTime[1], 25);
    EXPECT_EQ(Record().retriggerTime[0], 20);
    EXPECT_TRUE(Control<GButton>(dialog, D::ID_RETRIGGER_DETECT)->IsShown());
    EXPECT_FALSE(Control<GButton>(dialog, D::ID_RETRIGGER_CANCEL)->IsShown());
}

// ---- Learning ----

// A timing value the engine learned goes to the window of the track that has
// its number now: once an earlier track is deleted, the one that moved down.
TEST_F(TriggerDialogTest, LearnedValueReachesTheWindowOfTheTrackNowAtThatNumber) {
    store->AddTriggerTrack();
    TriggerDialog& moving = AddTrackAndOpen();
    trackPanel->ShowLearnedValue(LEARNED_WAIT_TIME, 2, 0, 17);
    EXPECT_EQ(Control<GNumberBox>(moving, D::ID_WAIT_TIME)->GetValue(), "17");

    store->DeleteTrack(1, false);
    trackPanel->ShowLearnedValue(LEARNED_WAIT_TIME, 1, 0, 23);
    EXPECT_EQ(Control<GNumberBox>(moving, D::ID_WAIT_TIME)->GetValue(), "23");
    trackPanel->ShowLearnedValue(LEARNED_WAIT_TIME, 2, 0, 31);  // no such track any more
    trackPanel->ShowLearnedValue(LEARNED_RETRIGGER_TIME, 1, 1, 45);  // not the zone shown
    EXPECT_EQ(Control<GNumberBox>(moving, D::ID_WAIT_TIME)->GetValue(), "23");
    EXPECT_EQ(Control<GNumberBox>(moving, D::ID_RETRIGGER_TIME)->GetValue(), "0");
}

TEST_F(TriggerDialogTest, LearnedMidiNoteBecomesTheZonesInput) {
    TriggerDialog& dialog = AddTrackAndOpen();
    Record().inputId[0] = 0;
    Type(dialog, D::ID_MIDI_NOTE, "49");
    Press(dialog, D::ID_LEARN);
    EXPECT_EQ(dialog.DeviceLabel()->GetLabel(), "Learning . . .");
    EXPECT_TRUE(Process::learning);
    EXPECT_TRUE(Hit(90, 44).empty());  // the learned hit is not played
    Pump(3000, [&] { return !dialog.IsLearning(); });
    ASSERT_FALSE(dialog.IsLearning());
    EXPECT_EQ(Record().inputId[0], 100000 + 44);
    EXPECT_EQ(Record().deviceText[0], "Pads");
    EXPECT_EQ(Record().channelText[0], "Midi Hit:  Channel-1, Note-44");
    EXPECT_EQ(dialog.ChannelLabel()->GetLabel(), "Midi Hit:  Channel-1, Note-44");
    EXPECT_TRUE(dialog.InputPicture(2)->IsShown());  // the MIDI picture
    const std::vector<Bytes> sent = Hit(90, 44);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][1], 49);
}

// The learned input goes to the zone shown when the learn ends.
TEST_F(TriggerDialogTest, LearnGoesToTheZoneShownWhenItEnds) {
    TriggerDialog& dialog = AddTrackAndOpen();
    SetZoneCount(dialog, 2);
    Press(dialog, D::ID_LEARN);
    Press(dialog, D::ID_ZONE_1 + 1);
    Hit(90, 45);
    Pump(3000, [&] { return !dialog.IsLearning(); });
    EXPECT_EQ(Record().inputId[1], 100000 + 45);
    EXPECT_EQ(Record().inputId[0], PAD_INPUT);
    // A mouse-wheel input has no picture.
    Record().inputId[1] = 500000;
    dialog.UpdateInputImage(false);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(dialog.InputPicture(k)->IsShown());
}

namespace {
int64_t fakeSeconds = 0;
int64_t FakeClock() {
    return fakeSeconds;
}
}  // namespace

TEST_F(TriggerDialogTest, LearnWithoutAHitLeavesNoDevice) {
    TriggerDialog& dialog = AddTrackAndOpen();
    fakeSeconds = 1000;
    LearnThread::SetClock(&FakeClock);
    Press(dialog, D::ID_LEARN);
    fakeSeconds += LearnThread::TIME_OUT_SECONDS;
    LearnThread::Notify();
    Pump(3000, [&] { return !dialog.IsLearning(); });
    EXPECT_EQ(dialog.DeviceLabel()->GetLabel(), "no device selected");
    EXPECT_EQ(dialog.ChannelLabel()->GetLabel(), "");
    EXPECT_EQ(Record().inputId[0], 0);
    EXPECT_EQ(Record().deviceText[0], "no device selected");
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(dialog.InputPicture(k)->IsShown());
}

TEST_F(TriggerDialogTest, OkBeforeAHitKeepsTheInput) {
    TriggerDialog& dialog = AddTrackAndOpen();
    Press(dialog, D::ID_LEARN);
    Press(dialog, D::ID_OK);
    EXPECT_FALSE(Process::learning);
    EXPECT_EQ(Hit(90).size(), 1u);  // played: nothing learns any more
    Pump(300);
    EXPECT_EQ(Record().inputId[0], PAD_INPUT);
}

// A learn running when its window goes (track deleted, kit replaced) ends
// with it: nothing is posted to the freed window.
TEST_F(TriggerDialogTest, LearnEndsWithItsWindow) {
    for (const bool replaceKit : {false, true}) {
        SCOPED_TRACE(replaceKit ? "all tracks go" : "track deleted");
        TriggerDialog& dialog = AddTrackAndOpen();
        Press(dialog, D::ID_LEARN);
        Press(dialog, D::ID_RETRIGGER_DETECT);
        ASSERT_TRUE(Process::learning);
        if (replaceKit)
            store->DeleteAllTracks();
        else
            store->DeleteTrack(1, false);
        EXPECT_FALSE(Process::learning);
        EXPECT_FALSE(Process::retriggerLearn);
        Hit(90, 44);
        Pump(200);
        Pump(2000, [] { return LearnThread::Running() == 0; });
        EXPECT_EQ(LearnThread::Running(), 0);
    }
}

// ---- How the controls look ----

// What a shown window looks like on the X server, once it has painted.
void ShowOnTop(wxWindow& dialog) {
    dialog.Raise();
    dialog.Refresh();
    dialog.Update();
    TracksTest::Pump(400);
}

// What a shown control looks like on the X server.
wxImage Grab(const wxWindow& control) {
    const wxRect area = control.GetScreenRect();
    wxBitmap shot(area.width, area.height);
    {
        wxMemoryDC dc(shot);
        wxScreenDC screen;
        dc.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    return shot.ConvertToImage();
}

// The brightest channel value found in the columns from x0 up to x1.
int Brightest(const wxImage& image, int x0, int x1) {
    int brightest = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.GetWidth()); ++x)
            brightest = std::max({brightest, int(image.GetRed(x, y)), int(image.GetGreen(x, y)),
                                  int(image.GetBlue(x, y))});
    return brightest;
}

// Light pixels (every channel at least `floor`) in those columns.
int LightPixels(const wxImage& image, int x0, int x1, int floor) {
    int lit = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.GetWidth()); ++x)
            lit += image.GetRed(x, y) >= floor && image.GetGreen(x, y) >= floor &&
                   image.GetBlue(x, y) >= floor;
    return lit;
}

// A disabled output mode and a disabled slot row are drawn greyed, as GTK
// greys a disabled control, not in the white of an enabled one.
TEST_F(TriggerDialogTest, DisabledOutputModeAndSlotRowsLookDisabled) {
    TriggerDialog& dialog = AddTrackAndOpen();  // one zone: no zone-controlled output
    dialog.SetPosition(wxPoint(0, 0));
    dialog.ShowPage("output");
    Choose(dialog, D::ID_ALTERNATING_OUTPUT);
    SlotEditor& alternating = *dialog.AlternatingEditor();
    Tick(alternating.CheckBox(0), false);  // slots 3 to 10 off
    ShowOnTop(dialog);

    struct Case {
        const char* what;
        wxWindow* control;
        bool enabled;
    };
    const Case cases[] = {
        {"Basic Output", Control<wxRadioButton>(dialog, D::ID_BASIC_OUTPUT), true},
        {"Zone Controlled Output", Control<wxRadioButton>(dialog, D::ID_ZONE_CONTROLLED_OUTPUT),
         false},
        {"slot 1", alternating.NoteBox(0), true},
        {"slot 3", alternating.NoteBox(2), false},
    };
    const int grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT).GetRGB() & 0xFF;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.control->IsEnabled(), c.enabled);
        const wxImage look = Grab(*c.control);
        // The radio's text stands right of its button; the box's digits in its middle.
        const int from = dynamic_cast<wxRadioButton*>(c.control) ? 20 : 0;
        if (c.enabled) {
            EXPECT_GE(Brightest(look, from, look.GetWidth()), 240) << "white text";
        } else {
            EXPECT_LT(Brightest(look, from, look.GetWidth()), 225) << "text as white as enabled";
            EXPECT_GE(Brightest(look, from, look.GetWidth()), grey - 40) << "no text at all";
        }
    }
}

// The Dynamics sliders' captions are light letters beside the thumbs, which
// never cover them; "Drum Type" ends before its choice.
TEST_F(TriggerDialogTest, CaptionsStandClearOfTheirControls) {
    TriggerDialog& dialog = AddTrackAndOpen();
    const std::pair<const char*, GSlider*> sliders[] = {
        {"COMPRESSOR", Control<GSlider>(dialog, D::ID_COMPRESSOR)},
        {"CUT - OFF", Control<GSlider>(dialog, D::ID_CUT_OFF)},
        {"Low %", Control<GSlider>(dialog, D::ID_LOW_PERCENT)},
        {"High %", Control<GSlider>(dialog, D::ID_HIGH_PERCENT)}};
    for (const auto& [caption, slider] : sliders) {
        SCOPED_TRACE(caption);
        // The slider's track, as the window draws it, and where its thumbs run.
        const wxImage track =
            TriggerPictures::SliderTrackPicture(slider->GetSize(), caption, false).ConvertToImage();
        const int thumbLeft = slider->Thumb(0).x;
        EXPECT_GT(LightPixels(track, 0, thumbLeft, 170), 15) << "no light caption beside the thumbs";
        EXPECT_EQ(LightPixels(track, thumbLeft, track.GetWidth(), 170), 0)
            << "caption under the thumbs";
    }

    dialog.ShowPage("input");
    Pump(100);
    auto* choice = Control<wxChoice>(dialog, D::ID_DRUM_TYPE);
    const wxStaticText* label = nullptr;
    for (wxWindow* child : choice->GetParent()->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel() == "Drum Type")
            label = text;
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->GetSize().x, label->GetBestSize().x) << "the label is cut";
    EXPECT_LT(label->GetRect().GetRight() + 2, choice->GetRect().GetLeft());
}

// The pre-gain knob as drawn: it sits in the middle of its ring, its
// transparent corners leave the ring whole, and its pointer reads 7:30 at
// the minimum, 12 o'clock in the middle and 4:30 at the maximum.
TEST_F(TriggerDialogTest, PreGainKnobTurnsOverTheTopInsideAWholeRing) {
    TriggerDialog& dialog = AddTrackAndOpen();
    dialog.SetPosition(wxPoint(0, 0));
    dialog.ShowPage("input");
    auto* knob = Control<GKnob>(dialog, D::ID_PRE_GAIN);
    const wxImage ring = TriggerPictures::KnobBackground().ConvertToImage();
    const wxColour page = TriggerPictures::PAGE_BACKGROUND;
    // The ring's centre: the middle of the pixels that differ from the page
    // below the caption.
    int left = ring.GetWidth(), right = -1, top = ring.GetHeight(), bottom = -1;
    for (int y = 12; y < ring.GetHeight(); ++y)
        for (int x = 0; x < ring.GetWidth(); ++x)
            if (wxColour(ring.GetRed(x, y), ring.GetGreen(x, y), ring.GetBlue(x, y)) != page) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GT(right, left) << "no ring drawn";
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double ringRadius = (right - left) / 2.0;

    struct Case {
        float value;
        const char* reads;
        int signX, signY;  // where the pointer lies from the centre: -1, 0 or 1
    };
    const Case cases[] = {{0, "7:30", -1, 1}, {500, "12:00", 0, -1}, {1000, "4:30", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reads);
        knob->SetValue(c.value);
        ShowOnTop(dialog);
        // Read back from the X server as a person sees it (a screen context
        // may hand back what an earlier paint left).
        const wxRect area = knob->GetScreenRect();
        const std::string path = std::string(KORVADIN_SCREENSHOT_DIR) + "/pre-gain-knob-" +
                                 std::to_string(int(c.value)) + ".png";
        const std::string crop = std::to_string(area.width) + "x" + std::to_string(area.height) +
                                 "+" + std::to_string(area.x) + "+" + std::to_string(area.y);
        ASSERT_EQ(std::system(("import -window root -crop " + crop + " '" + path + "'").c_str()), 0);
        const wxImage shot(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
        ASSERT_EQ(shot.GetSize(), ring.GetSize());
        double sumX = 0, sumY = 0;
        int pointer = 0, knobLeft = shot.GetWidth(), knobRight = -1, knobTop = shot.GetHeight(),
            knobBottom = -1, ringChanged = 0;
        for (int y = 12; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x) {
                const wxColour seen(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
                const wxColour drawn(ring.GetRed(x, y), ring.GetGreen(x, y), ring.GetBlue(x, y));
                const double distance = std::hypot(x - cx, y - cy);
                // Around the knob the shot is the background, ring and all.
                if (distance > ringRadius - 3) {
                    ringChanged += seen != drawn;
                    continue;
                }
                if (seen == page || seen == drawn) continue;
                knobLeft = std::min(knobLeft, x), knobRight = std::max(knobRight, x);
                knobTop = std::min(knobTop, y), knobBottom = std::max(knobBottom, y);
                if (seen.Red() > 200 && seen.Green() > 100 && seen.Blue() < 100)
                    sumX += x - cx, sumY += y - cy, ++pointer;
            }
        EXPECT_EQ(ringChanged, 0) << "the knob's corners cover the ring";
        EXPECT_NEAR((knobLeft + knobRight) / 2.0, cx, 1.0) << "knob off the ring's centre";
        EXPECT_NEAR((knobTop + knobBottom) / 2.0, cy, 1.0) << "knob off the ring's centre";
        ASSERT_GT(pointer, 5) << "no pointer";
        const double px = sumX / pointer, py = sumY / pointer;
        const auto side = [](double d) { return d > 2 ? 1 : d < -2 ? -1 : 0; };
        EXPECT_EQ(side(px), c.signX) << "pointer at " << px << ", " << py;
        EXPECT_EQ(side(py), c.signY) << "pointer at " << px << ", " << py;
    }
}

// The window's places were made for a narrower font than the theme's: no
// number is cut in its box ("1000" showed as "100C" in "Reset Time"), the
// drum-type names stand whole in their choice ("Percussi..."), and the
// "WaitTime" label ends before the detection buttons.
TEST_F(TriggerDialogTest, TextsStandWholeInTheThemesFont) {
    TriggerDialog& dialog = AddTrackAndOpen();
    BuildEveryOutputEditor(dialog);
    EXPECT_GT(TracksTest::ExpectNumberBoxesHoldTheirRanges(dialog), 20);

    auto* choice = Control<wxChoice>(dialog, D::ID_DRUM_TYPE);
    EXPECT_LE(choice->GetBestSize().x, choice->GetSize().x) << "a drum-type name is cut";
    EXPECT_LE(choice->GetRect().GetRight(), choice->GetParent()->GetClientSize().x);

    const wxWindow* detect = dialog.WaitDetectButton();
    const wxStaticText* label = nullptr;
    for (wxWindow* child : detect->GetParent()->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel() == "WaitTime")
            label = text;
    ASSERT_NE(label, nullptr);
    EXPECT_GE(detect->GetRect().GetLeft() - label->GetRect().GetRight(), 4)
        << "the label touches its buttons";
    for (const wxWindow* button : dialog.WaitRow())
        EXPECT_LE(button->GetRect().GetRight(), detect->GetParent()->GetClientSize().x);
}

// A slot the drummer cannot tick yet (the one above is off) is drawn as a
// disabled box; the theme alone drew it exactly like an enabled one.
TEST_F(TriggerDialogTest, DisabledSlotCheckBoxesLookDisabled) {
    TriggerDialog& dialog = AddTrackAndOpen();
    dialog.SetPosition(wxPoint(0, 0));
    dialog.ShowPage("output");
    Choose(dialog, D::ID_ALTERNATING_OUTPUT);
    SlotEditor& alternating = *dialog.AlternatingEditor();
    Tick(alternating.CheckBox(0), true);
    Tick(alternating.CheckBox(1), false);  // slots 4 to 10 cannot be ticked
    ShowOnTop(dialog);
    wxCheckBox* open = alternating.CheckBox(1);
    wxCheckBox* closed = alternating.CheckBox(2);
    ASSERT_TRUE(open->IsEnabled());
    ASSERT_FALSE(closed->IsEnabled());
    ASSERT_FALSE(open->GetValue());
    // On a busy machine the window may still be drawing: wait for the
    // enabled box to show white.
    wxImage enabledLook = Grab(*open);
    for (int wait = 0; wait < 30 && Brightest(enabledLook, 0, enabledLook.GetWidth()) < 200; ++wait) {
        ShowOnTop(dialog);
        enabledLook = Grab(*open);
    }
    const wxImage disabledLook = Grab(*closed);
    ASSERT_EQ(enabledLook.GetSize(), disabledLook.GetSize());
    EXPECT_LT(Brightest(disabledLook, 0, disabledLook.GetWidth()),
              Brightest(enabledLook, 0, enabledLook.GetWidth()) - 60)
        << "the disabled box is as bright as an enabled one";
}

// ---- Screenshots ----

TEST_F(TriggerDialogTest, ScreenshotsOfAThreeZoneTrack) {
    TriggerDialog& dialog = AddTrackAndOpen();
    Record().deviceText[0] = "Pads";
    Record().channelText[0] = "Midi Hit:  Channel-10, Note-38";
    SetZoneCount(dialog, 3);
    EXPECT_EQ(dialog.GetTitle(), "Track 1 Settings");
    EXPECT_EQ(dialog.GetClientSize(), wxSize(520, 510));
    dialog.SetPosition(wxPoint(0, 0));
    // The longest drum-type name chosen; the alternating slots with some
    // that cannot be ticked yet.
    const auto longestDrumType = [&] {
        Control<wxChoice>(dialog, D::ID_DRUM_TYPE)->SetSelection(40);  // "Percussion 9"
    };
    const auto alternatingSlots = [&] {
        Choose(dialog, D::ID_ALTERNATING_OUTPUT);
        Tick(dialog.AlternatingEditor()->CheckBox(0), true);
        Tick(dialog.AlternatingEditor()->CheckBox(1), false);
    };
    const std::tuple<const char*, const char*, std::function<void()>> pages[] = {
        {"input", "input", longestDrumType},
        {"retrigger", "retrigger", [] {}},
        {"dynamics", "dynamics", [] {}},
        {"output", "output", [&] { Choose(dialog, D::ID_VELOCITY_CONTROLLED_OUTPUT); }},
        {"output", "output-alternating", alternatingSlots},
        {"output", "output-sequence",
         [&] {
             Choose(dialog, D::ID_SEQUENCE_OUTPUT);
             dialog.SequenceText()->ChangeValue("Fills/Roll 1.seq");
         }},
        {"multiZone", "multiZone", [] {}},
    };
    for (const auto& [page, shot, prepare] : pages) {
        dialog.ShowPage(page);
        prepare();
        dialog.Raise();
        dialog.Refresh();
        Pump(250);
        const wxRect area(dialog.ClientToScreen(wxPoint(0, 0)), dialog.GetClientSize());
        const std::string path = std::string(KORVADIN_SCREENSHOT_DIR) + "/trigger-" + shot + ".png";
        const std::string crop = std::to_string(area.width) + "x" + std::to_string(area.height) +
                                 "+" + std::to_string(area.x) + "+" + std::to_string(area.y);
        EXPECT_EQ(std::system(("import -window root -crop " + crop + " '" + path + "'").c_str()),
                  0);
    }
}

// GTK ties every control with a colour of its own to the screen's styles and
// unties one by walking all the others, so with every settings window of a
// 100-track kit built ahead (Live Mode) closing the program took minutes and
// deleting a track seconds. The controls a settings window holds by the
// dozen (number fields, the slot rows' check boxes and labels) carry no
// colour of their own: their look comes from the shared sheet.
TEST_F(TriggerDialogTest, ControlsHeldByTheDozenCarryNoColourOfTheirOwn) {
    TriggerDialog& dialog = AddTrackAndOpen();
    BuildEveryOutputEditor(dialog);
    int numberFields = 0;
    int checkBoxes = 0;
    std::function<void(wxWindow&)> visit = [&](wxWindow& window) {
        for (wxWindow* child : window.GetChildren()) {
            if (dynamic_cast<GNumberBox*>(child)) {
                ++numberFields;
                SCOPED_TRACE("number field " + std::to_string(child->GetId()));
                EXPECT_FALSE(child->UseForegroundColour());
                EXPECT_FALSE(child->UseBackgroundColour());
            } else if (dynamic_cast<wxCheckBox*>(child)) {
                ++checkBoxes;
                SCOPED_TRACE("check box " + std::to_string(child->GetId()));
                EXPECT_FALSE(child->UseForegroundColour());
            }
            visit(*child);
        }
    };
    visit(dialog);
    EXPECT_GT(numberFields, 40);
    EXPECT_GT(checkBoxes, 20);
    // Nor does anything else in it: the window, its pages and panels, the
    // output choice, the value labels, the knob's label, the sequence field.
    for (const std::string& own : TracksTest::OwnLooks(dialog)) ADD_FAILURE() << own;
    for (SlotEditor* editor : {dialog.AlternatingEditor(), dialog.VelocityEditor()}) {
        for (int k = 0; k < SlotEditor::CHECKS; ++k) {
            SCOPED_TRACE("check box " + std::to_string(k));
            EXPECT_FALSE(editor->CheckBox(k)->UseForegroundColour());
        }
        for (int row = 0; row < SlotEditor::ROWS; ++row)
            if (wxStaticText* label = editor->RangeLabel(row)) {
                SCOPED_TRACE("range label " + std::to_string(row));
                EXPECT_FALSE(label->UseForegroundColour());
            }
    }
}
