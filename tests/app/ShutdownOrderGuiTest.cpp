#include "GuiTestApp.h"
#include "../devices/GameDeviceFakeFolder.h"

#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "devices/Joystick.h"
#include "playback/SamplePlayer.h"
#include "devices/JoystickDevices.h"
#include "devices/MidiDevices.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What was still there when a step of the shutdown ran.
struct Snapshot {
    bool midiLayer;
    bool engineSendsToMidiLayer;
    bool audioLayer;
    bool midiInputsEnabled;
    bool trackStore;
    bool gameDevicesOpen;
    bool operator==(const Snapshot& o) const {
        return midiLayer == o.midiLayer && engineSendsToMidiLayer == o.engineSendsToMidiLayer &&
               audioLayer == o.audioLayer && midiInputsEnabled == o.midiInputsEnabled &&
               trackStore == o.trackStore && gameDevicesOpen == o.gameDevicesOpen;
    }
};

std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "{midi " << s.midiLayer << ", engine sends " << s.engineSendsToMidiLayer
               << ", audio " << s.audioLayer << ", inputs " << s.midiInputsEnabled << ", store "
               << s.trackStore << ", game devices " << s.gameDevicesOpen << "}";
}

Snapshot Take(const Program& program) {
    const auto* games = dynamic_cast<const JoystickDevices*>(program.joystick);
    // The engine's output is set and cleared on the GUI thread, which runs
    // the shutdown: it is read here without the engine lock.
    const bool engineSends =
        Process::midiOutput != nullptr &&
        Process::midiOutput == static_cast<const MidiOutput*>(program.midiDevices);
    return {program.midiDevices != nullptr, engineSends, program.audioDevices != nullptr,
            MidiDevices::inputEnabled.load(), program.trackStore != nullptr,
            games != nullptr && !games->GetOpenNames().empty()};
}

TEST(Shutdown, EveryInputStopsBeforeTheDeviceLayersAndStoresAreFreed) {
    std::vector<std::pair<std::string, Snapshot>> steps;
    Program* program = nullptr;
    Composition parts = GuiTest::ProgramParts();
    parts.steps.shutdown = [&](const Program& going, const char* step) {
        if (std::string(step) == "other inputs stopped") steps.push_back({step, Take(going)});
    };
    // A sample bank that notes what was left when it went.
    struct SampleBank : SamplePlayer {
        SampleBank() : SamplePlayer(nullptr, 44100) {}
        std::function<void()> freed;
        ~SampleBank() override { freed(); }
    };
    parts.builders.samplePlayer = [&](AudioDevices&) -> std::unique_ptr<SamplePlayer> {
        auto bank = std::make_unique<SampleBank>();
        bank->freed = [&] { steps.push_back({"sample bank freed", Take(*program)}); };
        return bank;
    };

    GameDeviceFakeFolder gameDevices;
    gameDevices.Plug(0, "Pad", {0, 1, 2}, 4);
    ::setenv("KORVADIN_JOYSTICK_DIR", gameDevices.Folder().c_str(), 1);
    auto* frame = new MainFrame(nullptr, "Korvadin", "0.521", parts);
    program = frame->program.get();
    program->midiDevices->StartInputs();
    ASSERT_TRUE(MidiDevices::inputEnabled);
    auto* games = dynamic_cast<JoystickDevices*>(program->joystick);
    ASSERT_NE(games, nullptr);
    games->SetDevices({"Pad"});
    ASSERT_EQ(games->GetOpenNames(), std::vector<std::string>{"Pad"});
    frame->Destroy();
    GuiTest::Pump(10000, [&] { return steps.size() >= 2; });

    ::unsetenv("KORVADIN_JOYSTICK_DIR");
    GuiTest::GiveEngineBackToProgram();

    const std::vector<std::pair<std::string, Snapshot>> expected = {
        // Every source is silent while the layers it sends through still exist...
        {"other inputs stopped", {true, true, true, false, true, false}},
        // ...the engine sends to no MIDI layer once it is freed, and the mixer
        // goes only after the audio outputs that play it.
        {"sample bank freed", {false, false, false, false, true, false}},
    };
    EXPECT_EQ(steps, expected);
}

}  // namespace
