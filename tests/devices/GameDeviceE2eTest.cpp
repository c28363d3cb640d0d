// Game devices end to end on a real JACK server: a fake device's button and
// axis pass the game-device layer and the engine and leave the MIDI layer as
// the mapped note and controller values, without waiting for the GUI, and
// buttons pressed together leave together (JACK frames stamped at the
// receiver).

#include "GameDeviceFakeFolder.h"
#include "GameDeviceTestRig.h"
#include "JackMidiProbe.h"
#include "MidiTestRig.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;
constexpr int BUTTON = 2;  // button number 2: device button 1
constexpr int NOTE = 40;
constexpr int CONTROLLER = 4;

class GameDeviceOverJack : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KORVADIN_MIDI_API", "jack", 1);
        probe = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-game-test"),
                                                std::vector<std::string>{},
                                                std::vector<std::string>{"drum"});
        midi = std::make_unique<MidiDevices>(nullptr);
        rig.store.AddTriggerTrack();
        TrackRecord& pad = rig.store.tracks[rig.store.trackCount];
        pad.inputId[0] = INPUT_ID_GAME_DEVICE + BUTTON;
        pad.midiNote[0] = NOTE;
        pad.midiChannel[0] = 10;
        rig.store.AddMidiCCTrack();
        TrackRecord& pedal = rig.store.tracks[rig.store.trackCount];
        pedal.inputId[0] = INPUT_ID_GAME_DEVICE + 'Y';
        pedal.midiNote[0] = CONTROLLER;
        rig.Connect(*midi);
        midi->SetOutputs({probe->ReceiverName(0)});
        // A note sent before the new connection carries would be lost.
        ASSERT_TRUE(probe->WaitConnected(false, 0, 10s));
        fake.Plug(0, "Kit", {0, 1, 5}, 8);
        layer.toEngine = true;
        layer.SetDevices({"Kit"});
    }
    void TearDown() override {
        layer.SetDevices({});
        midi.reset();
        probe.reset();
    }

    EngineRig rig;
    std::unique_ptr<JackMidiProbe> probe;
    std::unique_ptr<MidiDevices> midi;
    GameDeviceFakeFolder fake;
    TestLayer layer{fake.Folder()};
};

TEST_F(GameDeviceOverJack, ButtonPlaysTheNoteAndAxisSendsTheController) {
    fake.Button(0, BUTTON - 1, true);
    ASSERT_EQ(layer.WaitForSignals(1).size(), 1u);
    auto got = probe->WaitFor(0, 1, 5s);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes[0], 0x99);
    EXPECT_EQ(got[0].bytes[1], NOTE);
    EXPECT_GE(got[0].bytes[2], 1);

    fake.Axis(0, 1, 32767);  // Y to its high end
    fake.Axis(0, 1, 0);      // centred: the centre value, not an end
    ASSERT_EQ(layer.WaitForSignals(3).size(), 3u);
    got = probe->WaitFor(0, 3, 5s);
    ASSERT_EQ(got.size(), 3u);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(got[i].bytes[0] & 0xF0, 0xB0);
        EXPECT_EQ(got[i].bytes[1], CONTROLLER);
    }
    EXPECT_EQ(got[1].bytes[2], 127);
    EXPECT_EQ(got[2].bytes[2], 62);
}

TEST_F(GameDeviceOverJack, NotePlaysWhileTheGuiIsBlocked) {
    // The test never runs what the layer hands to the GUI.
    fake.Button(0, BUTTON - 1, true);
    const auto got = probe->WaitFor(0, 1, 1000ms);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes[0], 0x99);
    EXPECT_EQ(got[0].bytes[1], NOTE);
}

TEST_F(GameDeviceOverJack, ButtonsPressedTogetherLeaveTogether) {
    rig.store.AddTriggerTrack();
    TrackRecord& second = rig.store.tracks[rig.store.trackCount];
    second.inputId[0] = INPUT_ID_GAME_DEVICE + BUTTON + 1;
    second.midiNote[0] = NOTE + 1;
    second.midiChannel[0] = 10;
    // The longest polling period: a press left for the next poll would
    // leave a second after the other.
    layer.joystickPollSpeed = GameDevice::POLLING_MAX;
    layer.Reopen();
    fake.Write(0, {GameDeviceFakeFolder::Record(RECORD_BUTTON, BUTTON, 1),
                   GameDeviceFakeFolder::Record(RECORD_BUTTON, BUTTON - 1, 1)});
    ASSERT_EQ(layer.WaitForSignals(2).size(), 2u);
    const auto got = probe->WaitFor(0, 2, 1000ms);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].bytes[1], NOTE);
    EXPECT_EQ(got[1].bytes[1], NOTE + 1);
    const int64_t pollingFrames = int64_t(probe->SampleRate()) * GameDevice::POLLING_MAX / 1000;
    EXPECT_LT(got[1].frame - got[0].frame, pollingFrames / 2);
}

}  // namespace
