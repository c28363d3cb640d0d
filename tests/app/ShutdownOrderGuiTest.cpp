#include "GuiTestApp.h"

#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "devices/AudioMixer.h"
#include "devices/MidiDevices.h"
#include "engine/TrackStore.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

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
    std::vector<std::pair<std::string, Snapshot>> steps;
    MainPanel* panel = nullptr;
    Composition parts = GuiTest::ProgramParts();
    parts.steps.shutdown = [&](const char* step) {
        if (std::string(step) == "other inputs stopped") steps.push_back({step, Take(*panel)});
    };
    // A sample bank that notes what was left when it went.
    struct SampleBank : AudioMixer {
        std::function<void()> freed;
        ~SampleBank() override { freed(); }
        void Mix(float*, unsigned long, int, int) override {}
        void ReloadSamples(int) override {}
    };
    parts.builders.samplePlayer = [&](AudioDevices&) {
        auto bank = std::make_unique<SampleBank>();
        bank->freed = [&] { steps.push_back({"sample bank freed", Take(*panel)}); };
        return bank;
    };

    auto* frame = new MainFrame(nullptr, "Korvadin", "0.521", parts);
    panel = frame->mainPanel;
    frame->mainPanel->midiDevices->StartInputs();
    ASSERT_TRUE(MidiDevices::inputEnabled);
    frame->Destroy();
    GuiTest::Pump(1000, [&] { return steps.size() >= 2; });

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
