#include "GuiTestApp.h"

#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "devices/MidiDevices.h"
#include "engine/TrackStore.h"

#include <gtest/gtest.h>

namespace {

// What was still there when a step of the shutdown ran.
struct Snapshot {
    bool midiLayer;
    bool audioLayer;
    bool midiInputsEnabled;
    bool trackStore;
    bool operator==(const Snapshot& o) const {
        return midiLayer == o.midiLayer && audioLayer == o.audioLayer &&
               midiInputsEnabled == o.midiInputsEnabled && trackStore == o.trackStore;
    }
};

std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "{midi " << s.midiLayer << ", audio " << s.audioLayer << ", inputs "
               << s.midiInputsEnabled << ", store " << s.trackStore << "}";
}

Snapshot Take(const MainPanel& panel) {
    return {panel.midiDevices != nullptr, panel.audioDevices != nullptr,
            MidiDevices::inputEnabled.load(), panel.trackStore != nullptr};
}

TEST(Shutdown, EveryInputStopsBeforeTheDeviceLayersAndStoresAreFreed) {
    MainPanelSeams saved = Seams();
    std::vector<std::pair<std::string, Snapshot>> steps;
    Seams().stopOtherInputs = [&](MainPanel& panel) {
        steps.push_back({"other inputs stopped", Take(panel)});
    };
    Seams().samplePlayer = [&](MainPanel& panel) {
        MainPanel* p = &panel;
        return std::shared_ptr<void>(new int(0), [&steps, p](void* bank) {
            steps.push_back({"sample bank freed", Take(*p)});
            delete static_cast<int*>(bank);
        });
    };

    auto* frame = new MainFrame(nullptr, "Korvadin", "0.521");
    frame->mainPanel->midiDevices->StartInputs();
    ASSERT_TRUE(MidiDevices::inputEnabled);
    frame->Destroy();
    GuiTest::Pump(1000, [&] { return steps.size() >= 2; });
    Seams() = saved;

    GuiTest::GiveEngineBackToProgram();

    const std::vector<std::pair<std::string, Snapshot>> expected = {
        // Every source is silent while the layers it sends through still exist...
        {"other inputs stopped", {true, true, false, true}},
        // ...and the mixer goes only after the audio outputs that play it.
        {"sample bank freed", {false, false, false, true}},
    };
    EXPECT_EQ(steps, expected);
}

}  // namespace
