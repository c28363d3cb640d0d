// Input learning end to end: the program's MIDI layer on the test JACK
// server, a Trigger track's settings window, and a JACK client playing a pad.
// The pad's note is learned from the Learn button; the next note of that pad
// plays the zone's note on the output.

#include "JackMidiProbe.h"
#include "TriggerDialogFixture.h"

#include "devices/MidiDevices.h"
#include "tests/engine/MessageRecorder.h"

#include <cstdlib>
#include <wx/stattext.h>

using namespace TriggerTest;
using namespace std::chrono_literals;

namespace {

class TriggerLearnOverJack : public TriggerDialogTest {
protected:
    void SetUp() override {
        TriggerDialogTest::SetUp();
        setenv("KORVADIN_MIDI_API", "jack", 1);
        probe = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-trigger-learn"),
                                                std::vector<std::string>{"pad"},
                                                std::vector<std::string>{"drum"});
        devices = std::make_unique<MidiDevices>(nullptr);
        devices->SetMessages(&boxes);
        Process::SetMidiOutput(devices.get());
        devices->StopInputs();
        devices->SetInputs({probe->SenderName(0)});
        devices->SetOutputs({probe->ReceiverName(0)});
        devices->StartInputs();
        ASSERT_TRUE(probe->WaitConnected(true, 0, 2s));
        ASSERT_TRUE(probe->WaitConnected(false, 0, 2s));
    }
    void TearDown() override {
        EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
        Process::ready = false;
        Process::SetMidiOutput(nullptr);
        devices.reset();
        probe.reset();
        MidiDevices::inputEnabled = false;
        TriggerDialogTest::TearDown();
    }

    std::unique_ptr<JackMidiProbe> probe;
    // No box is expected from the MIDI layer.
    MessageRecorder boxes;
    std::unique_ptr<MidiDevices> devices;
};

TEST_F(TriggerLearnOverJack, LearnedPadPlaysTheZonesNote) {
    TriggerDialog& dialog = AddTrackAndOpen();
    Record().inputId[0] = 0;
    Type(dialog, TriggerDialog::ID_MIDI_NOTE, "57");
    Type(dialog, TriggerDialog::ID_MIDI_CHANNEL, "10");

    Press(dialog, TriggerDialog::ID_LEARN);
    probe->ClearReceived(0);
    ASSERT_TRUE(probe->Send(0, {0x99, 46, 90}));
    Pump(3000, [&] { return !dialog.IsLearning(); });
    ASSERT_FALSE(dialog.IsLearning()) << "the learn did not end";
    EXPECT_EQ(Record().inputId[0], 100000 + 46);
    EXPECT_EQ(dialog.ChannelLabel()->GetLabel(), "Midi Hit:  Channel-10, Note-46");
    EXPECT_EQ(dialog.DeviceLabel()->GetLabel(), wxString::FromUTF8(Record().deviceText[0]));
    EXPECT_FALSE(Record().deviceText[0].empty());
    // The learned hit itself is not played.
    EXPECT_TRUE(probe->CollectFor(0, 100ms).empty());

    Clock::milliseconds += 1000;
    ASSERT_TRUE(probe->Send(0, {0x99, 46, 90}));
    probe->WaitFor(0, 1, 1000ms);
    const std::vector<ProbeMessage> got = probe->CollectFor(0, 100ms);
    ASSERT_FALSE(got.empty()) << "the learned pad played nothing";
    EXPECT_EQ(got[0].bytes, (Bytes{0x99, 57, 90}));
    Press(dialog, TriggerDialog::ID_OK);
}

}  // namespace
