#include "JackMidiProbe.h"
#include "devices/MidiDevices.h"
#include "dialogs/PianoDialog.h"
#include "engine/EngineOutlet.h"
#include "engine/Process.h"
#include "tests/widgets/GuiTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

// Status log and MIDI monitor shown, counting every line the engine posts.
class LineCounter : public EngineOutlet {
public:
    bool IsStatusLogShown() override { return true; }
    bool IsMidiMonitorShown() override { return true; }
    void PostLine(const EngineLine&) override { ++lines; }
    int lines = 0;
};

// The piano's note reaches a JACK client through the MIDI layer's opened
// output: a click on the far-left C and one on C#-2 arrive as drum note-ons
// on channel 10 with velocity 64, and nothing else arrives. The notes go
// straight to the outputs: the status log and the monitor get no line.
TEST(PianoOverJack, AClickedKeyReachesTheOpenedOutput) {
    setenv("KORVADIN_MIDI_API", "jack", 1);
    LineCounter outlet;
    Process::SetOutlet(&outlet);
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
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(outlet.lines, 0);

    piano->Destroy();
    wxTheApp->ProcessPendingEvents();
    devices.reset();
    Process::SetOutlet(nullptr);
}

}  // namespace
