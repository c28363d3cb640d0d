#include "JackMidiProbe.h"
#include "devices/MidiDevices.h"
#include "dialogs/PianoDialog.h"
#include "tests/widgets/GuiTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

// The piano's note reaches a JACK client through the MIDI layer's opened
// output: a click on the far-left C and one on C#-2 arrive as drum note-ons
// on channel 10 with velocity 64, and nothing else arrives.
TEST(PianoOverJack, AClickedKeyReachesTheOpenedOutput) {
    setenv("KORVADIN_MIDI_API", "jack", 1);
    JackMidiProbe probe(JackMidiProbe::UniqueName("kv-piano-test"), {}, {"drum"});
    auto devices = std::make_unique<MidiDevices>(nullptr);
    devices->SetOutputs({probe.ReceiverName(0)});
    ASSERT_TRUE(probe.WaitConnected(false, 0, 3000ms));

    auto* piano = new PianoDialog(nullptr, *devices);
    Mouse(piano->keyboard, wxEVT_LEFT_DOWN, 10, 150);
    Mouse(piano->keyboard, wxEVT_LEFT_UP, 10, 150);
    Mouse(piano->keyboard, wxEVT_LEFT_DOWN, 40, 100);
    Mouse(piano->keyboard, wxEVT_LEFT_DOWN, 3125, 100);  // past G8: nothing
    probe.WaitFor(0, 2, 3000ms);
    const std::vector<ProbeMessage> got = probe.CollectFor(0, 300ms);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].bytes, (std::vector<unsigned char>{0x98, 0, 64}));
    EXPECT_EQ(got[1].bytes, (std::vector<unsigned char>{0x98, 1, 64}));

    piano->Destroy();
    wxTheApp->ProcessPendingEvents();
    devices.reset();
}

}  // namespace
