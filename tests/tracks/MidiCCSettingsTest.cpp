// What the controller track's settings window computes without a window:
// the drum-type names, the ordered limits, the device picture of an input
// and the copy of the edited fields that Cancel returns to.

#include "engine/Process.h"
#include "engine/TrackRecord.h"
#include "tracks/DrumTypes.h"
#include "tracks/MidiCCSettings.h"
#include "tracks/SettingsBackup.h"

#include <gtest/gtest.h>

namespace {

TEST(DrumTypes, FortyOneNamesStartingEmptyInTheOrderOfTheStoredIndex) {
    // Names are indexed by the stored drum type, and their count must equal COUNT.
    const std::vector<std::string>& names = DrumTypes::Names();
    ASSERT_EQ(names.size(), static_cast<size_t>(DrumTypes::COUNT));
    // A sample of indices: 0 holds the empty name, Tom 1 to Tom 8 run from 6 to 13, and Percussion
    // 1 to 9 run from 32 to 40.
    const std::pair<int, const char*> expected[] = {
        {0, ""},
        {1, "Kick Drum"},
        {2, "Hi-Hat Pedal"},
        {3, "Hi-Hat"},
        {5, "Snare 2"},
        {6, "Tom 1"},
        {13, "Tom 8"},
        {14, "Splash 1"},
        {23, "Crash 5"},
        {25, "Ride 2"},
        {26, "China 1"},
        {29, "Cow Bell 2"},
        {30, "Wood Block 1"},
        {32, "Percussion 1"},
        {40, "Percussion 9"},
    };
    for (const auto& [index, name] : expected) EXPECT_EQ(names[index], name) << index;
}

TEST(MidiCCLimits, ATypedLimitIsCorrectedOnceAndStaysInRange) {
    struct Case {
        const char* name;
        // typed is the value entered, other is the opposite limit, and kept is the corrected
        // result.
        bool low;  // the low box was typed into
        int typed, other, kept;
    };
    // Low ends one below high when typed at or above it (90 or 80 against 80 give 79). High ends
    // one above low when typed at or below it (5 against 60 gives 61). A low onto a high of 0 and
    // a high onto a low of 127 stay as typed.
    const Case cases[] = {
        {"low below high", true, 20, 80, 20},    {"low above high", true, 90, 80, 79},
        {"low equal to high", true, 80, 80, 79}, {"low onto a high of 0", true, 0, 0, 0},
        {"high above low", false, 100, 10, 100}, {"high equal to low", false, 10, 10, 11},
        {"high below low", false, 5, 60, 61},    {"high onto a low of 127", false, 127, 127, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int kept = c.low ? MidiCCLimits::CorrectedLow(c.typed, c.other)
                               : MidiCCLimits::CorrectedHigh(c.typed, c.other);
        EXPECT_EQ(kept, c.kept);
        // The kept value needs no further correction: one pass ends it.
        const int again = c.low ? MidiCCLimits::CorrectedLow(kept, c.other)
                                : MidiCCLimits::CorrectedHigh(kept, c.other);
        EXPECT_EQ(again, kept);
    }
}

TEST(InputPictureOf, EachInputRangeShowsItsDeviceAndAudioOrNoneShowsNothing) {
    // 0 means no input. Audio and COM-port ids give no picture, while each device range gives its
    // own.
    const std::pair<int, InputPicture> cases[] = {
        {0, InputPicture::None},
        {INPUT_ID_MIDI, InputPicture::Midi},
        {199999, InputPicture::Midi},
        {INPUT_ID_AUDIO + 3, InputPicture::None},
        {INPUT_ID_GAME_DEVICE + 1089, InputPicture::GameDevice},
        {INPUT_ID_KEYBOARD + 65, InputPicture::Keyboard},
        {INPUT_ID_MOUSE_WHEEL, InputPicture::Mouse},
        {INPUT_ID_COM_PORT, InputPicture::None},
    };
    for (const auto& [id, picture] : cases) EXPECT_EQ(InputPictureOf(id), picture) << id;
}

TEST(MidiCCSettings, TheCopyPutsBackExactlyTheEditedFieldsOfZoneOne) {
    // Every edited field gets a value that differs from its edit below, so any field left
    // unrestored shows as a failure.
    TrackRecord record;
    record.deviceText[0] = "Pad";
    record.channelText[0] = "Midi CC: Channel-1 Note-4";
    record.inputId[0] = INPUT_ID_MIDI + 4;
    record.drumType = 2;
    record.midiNote[0] = 4;
    record.midiChannel[0] = 9;
    record.compressorLow[0] = 10;
    record.compressorHigh[0] = 100;
    record.reverseCC = true;
    record.pedalEvent = true;
    record.pedalThreshold = 5;
    record.pedalVolume = 200;
    record.pedalNote = 44;
    record.pedalSpeedIntensity = 300;
    record.midiNote[1] = 77;  // zone 2: not the controller's
    SettingsBackup backup;
    // Takes the copy at this point. The edits below go through a reference to this same record.
    backup.Take(record);

    // The window edits the controller's fields; the strip renames the track.
    TrackRecord& edited = record;
    // A copy before the edits; it supplies the expected channel text and input id.
    const TrackRecord kept = record;
    edited.name = "Hi-Hat";
    edited.deviceText[0] = "Other";
    edited.channelText[0] = "Midi CC: Channel-2 Note-7";
    edited.inputId[0] = INPUT_ID_MIDI + 7;
    edited.drumType = 5;
    edited.midiNote[0] = 50;
    edited.midiChannel[0] = 1;
    edited.compressorLow[0] = 0;
    edited.compressorHigh[0] = 127;
    edited.reverseCC = false;
    edited.pedalEvent = false;
    edited.pedalThreshold = 1;
    edited.pedalVolume = 2;
    edited.pedalNote = 3;
    edited.pedalSpeedIntensity = 4;
    // Must bring back each controller field of zone 1 while leaving the name and zone 2 as they
    // now are.
    backup.Restore(edited);
    EXPECT_EQ(MidiCCSettings::Of(edited).deviceText, "Pad");
    EXPECT_EQ(edited.channelText[0], kept.channelText[0]);
    EXPECT_EQ(edited.inputId[0], kept.inputId[0]);
    EXPECT_EQ(edited.drumType, 2);
    EXPECT_EQ(edited.midiNote[0], 4);
    EXPECT_EQ(edited.midiChannel[0], 9);
    EXPECT_EQ(edited.compressorLow[0], 10);
    EXPECT_EQ(edited.compressorHigh[0], 100);
    EXPECT_TRUE(edited.reverseCC);
    EXPECT_TRUE(edited.pedalEvent);
    EXPECT_EQ(edited.pedalThreshold, 5);
    EXPECT_EQ(edited.pedalVolume, 200);
    EXPECT_EQ(edited.pedalNote, 44);
    EXPECT_EQ(edited.pedalSpeedIntensity, 300);
    EXPECT_EQ(edited.name, "Hi-Hat") << "the strip's own fields stay";
    EXPECT_EQ(edited.midiNote[1], 77);
}

}  // namespace
