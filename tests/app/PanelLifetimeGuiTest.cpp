#include "GuiTestApp.h"
#include "tests/dialogs/WindowShot.h"
#include "tests/support/TextInBody.h"

#include "app/EngineWindow.h"
#include "app/GuiEngineOutlet.h"
#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "app/Builders.h"
#include "dialogs/MenuPanel.h"
#include "dialogs/PianoDialog.h"
#include "dialogs/WizardDlg.h"
#include "net/Client.h"
#include "playback/SamplePlayer.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "playback/KvmDocument.h"
#include "playback/gui/KvmEditorDialog2.h"
#include "playback/gui/SequencerDialog.h"
#include "widgets/ModalService.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/stattext.h>

// Last: it brings Xlib's macros.
#include "tests/support/DrawnAlready.h"

namespace {

// What the main panel held when one of its objects was built or freed.
struct Held {
    bool trackStores;   // the live store
    bool deviceLayers;  // MIDI and audio layer
    bool engineWindow;
    bool engineHasStore;  // the engine works on the live store
    bool engineReady;
    bool operator==(const Held& o) const {
        return trackStores == o.trackStores && deviceLayers == o.deviceLayers &&
               engineWindow == o.engineWindow && engineHasStore == o.engineHasStore &&
               engineReady == o.engineReady;
    }
};

std::ostream& operator<<(std::ostream& out, const Held& h) {
    return out << "{stores " << h.trackStores << ", devices " << h.deviceLayers
               << ", engine window " << h.engineWindow << ", engine store " << h.engineHasStore
               << ", ready " << h.engineReady << "}";
}

Held Look(const Program& program) {
    return {program.trackStore != nullptr,
            program.midiDevices != nullptr && program.audioDevices != nullptr, program.process != nullptr,
            program.trackStore != nullptr && Process::trackStore == program.trackStore,
            Process::ready.load()};
}

struct Step {
    std::string name;
    Held held;
    bool operator==(const Step& o) const { return name == o.name && held == o.held; }
};

std::ostream& operator<<(std::ostream& out, const Step& s) {
    return out << s.name << " " << s.held;
}

// A second main window whose every provided object notes when it is built
// and when it goes. The program's own window takes the engine back after.
class PanelLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        parts = GuiTest::ProgramParts();
        parts.steps.startUp = [this](const Program& program, const char* step) {
            built.push_back({step, Look(program)});
        };
        parts.steps.shutdown = [this](const Program& program, const char* step) {
            freed.push_back({step, Look(program)});
        };
        Builders& builders = parts.builders;
        // The program's own menu row, watched.
        builders.menuPanel = [this, menu = builders.menuPanel](wxWindow* parent,
                                                                MenuActions& commands) {
            MenuPanel* row = menu(parent, commands);
            WatchWithPanel(row, "menu panel");
            return row;
        };
        // A bank that plays nothing, so that the debug window (given the bank) is built.
        builders.samplePlayer = [](AudioDevices&) {
            return std::make_unique<SamplePlayer>(nullptr, 44100);
        };
        // The program's own network client, watched.
        builders.client = [this, client = builders.client](wxWindow* parent,
                                                           const wxString& version) {
            Client* made = client(parent, version);
            WatchWithPanel(made, "network client");
            return made;
        };
        // The program's own dialogs; the panel frees most of them itself, at
        // their shutdown steps. These go with the panel, watched.
        builders.wizardDialog = [this, wizard = builders.wizardDialog](
                                    wxWindow* parent, TrackStore& tracks, AudioDevices& audio) {
            return WatchWithPanel(wizard(parent, tracks, audio), "wizard");
        };
        builders.pianoDialog = [this, piano = builders.pianoDialog](wxWindow* parent,
                                                                    MidiDevices& midi) {
            return WatchWithPanel(piano(parent, midi), "piano");
        };
        builders.sequencerDialog = [this, sequencer = builders.sequencerDialog](
                                       wxWindow* parent, MidiDevices& midi) {
            return WatchWithPanel(sequencer(parent, midi), "sequencer");
        };
        // The editor keeps its share of the media document while it exists.
        builders.kvmEditorDialog = [this, editor = builders.kvmEditorDialog](
                                       wxWindow* parent, std::shared_ptr<KvmDocument> document) {
            editorDocument = document;
            return editor(parent, std::move(document));
        };
        // A start of its own: the engine takes no signal until this panel is done.
        Process::ready = false;
    }

    void TearDown() override { GuiTest::GiveEngineBackToProgram(); }

    wxWindow* Watch(wxWindow* window, const std::string& name, Program& program) {
        Program* p = &program;
        window->Bind(wxEVT_DESTROY, [this, window, name, p](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window) freed.push_back({name, Look(*p)});
            event.Skip();
        });
        return window;
    }

    // Freed after the panel's own shutdown, by the window system: the panel's
    // fields are gone by then.
    template <class Window>
    Window* WatchWithPanel(Window* window, const std::string& name) {
        window->Bind(wxEVT_DESTROY, [this, window, name](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window) withPanel.push_back(name);
            event.Skip();
        });
        return window;
    }

    Composition parts;
    std::vector<Step> built;
    std::vector<Step> freed;
    std::vector<std::string> withPanel;
    std::shared_ptr<KvmDocument> editorDocument;
};

TEST_F(PanelLifetimeTest,
       StartUpBuildsEachObjectInOrderAndTheEngineIsReadyOnlyFromTheNetworkClientOn) {
    auto* frame = new MainFrame(nullptr, "Korvadin", "0.521", parts);
    Program& program = *frame->program;
    const Held nothingYet{false, false, false, false, false};
    const Held storesAndDevices{true, true, false, false, false};
    const Held ready{true, true, true, true, true};
    const std::vector<Step> expected = {
        {"menu panel", nothingYet},
        {"track panel", nothingYet},
        {"sample bank", storesAndDevices},
        {"media document", storesAndDevices},
        {"sample library", storesAndDevices},
        {"game-device window", storesAndDevices},
        {"status log", storesAndDevices},
        {"MIDI monitor", storesAndDevices},
        {"system report", storesAndDevices},
        // Only after the data file, its devices and its kit are in.
        {"network client", ready},
        {"reconnect timer", ready},
        {"update offer", ready},
        {"tray icon", ready},
    };
    EXPECT_EQ(built, expected);
    EXPECT_EQ(program.kitFolder, Program::NoKitFolder());
    frame->Destroy();
    GuiTest::Pump(10000, [this] { return withPanel.size() >= 2; });
}

TEST_F(PanelLifetimeTest, ShutdownStopsEveryInputThenFreesInOrderAndTheEngineWindowLast) {
    auto* frame = new MainFrame(nullptr, "Korvadin", "0.521", parts);
    Program& program = *frame->program;
    // Every dialog the user can open, once each.
    for (void (Program::*open)() :
         {&Program::ShowAudioDialog, &Program::ShowMidiDialog, &Program::ShowJoystickDialog,
          &Program::ShowOptionsDialog, &Program::ShowWizardDialog, &Program::ShowAboutDialog,
          &Program::ShowDebugDialog, &Program::ShowPianoDialog, &Program::ShowSequencerDialog,
          &Program::ShowPlayerDialog, &Program::ShowKvmEditorDialog})
        (program.*open)();
    Watch(program.process, "engine window", program);
    // The media document was built at start-up and the editor got it.
    ASSERT_NE(program.kvmDocument, nullptr);
    EXPECT_EQ(editorDocument, program.kvmDocument);
    const std::weak_ptr<KvmDocument> document = program.kvmDocument;
    editorDocument.reset();

    frame->Destroy();
    GuiTest::Pump(2000, [this] { return withPanel.size() >= 5; });

    const Held all{true, true, true, true, true};
    const Held noDevices{true, false, true, true, true};
    const Held noStores{false, false, true, false, true};
    const std::vector<Step> expected = {
        // Nothing sends into the engine while the layers it uses still exist.
        {"other inputs stopped", all},
        // No learn reports to a settings window or reads the store any more.
        {"learn threads stopped", all},
        // The sequencer, which plays to the MIDI layer, goes before it.
        {"sequencer", all},
        // The mixer goes only after the audio outputs that play it.
        {"sample bank", noDevices},
        {"game-device window", noDevices},
        // The stores go only once no input can reach them.
        {"track panel", noStores},
        {"reconnect timer", noStores},
        {"system report", noStores},
        {"tray icon", noStores},
        {"sample library", noStores},
        {"media document", noStores},
        {"status log", noStores},
        {"MIDI monitor", noStores},
        {"audio dialog", noStores},
        {"MIDI dialog", noStores},
        {"game-device dialog", noStores},
        {"about window", noStores},
        {"options dialog", noStores},
        // Shown at start: the data file asks for the notes until they are unticked.
        {"version notes", noStores},
        {"debug window", noStores},
        {"media player", noStores},
        {"media editor", noStores},
        {"engine window", noStores},
    };
    EXPECT_EQ(freed, expected);
    EXPECT_TRUE(document.expired()) << "the media document outlived the panel";
    std::vector<std::string> children = withPanel;
    std::sort(children.begin(), children.end());
    EXPECT_EQ(children, (std::vector<std::string>{"menu panel", "network client", "piano",
                                                  "sequencer", "wizard"}));
}

// "E&xit" with an unchanged kit: the small closing window comes up over
// the program, the main window goes away and with it the whole panel.
TEST_F(PanelLifetimeTest, ExitShowsTheClosingWindowAndEndsTheMainWindow) {
    auto* frame = new MainFrame(nullptr, "Korvadin", "0.521", parts);
    frame->Show();
    MainPanel& panel = *frame->mainPanel;
    bool frameGone = false;
    frame->Bind(wxEVT_DESTROY, [&frameGone, frame](wxWindowDestroyEvent& event) {
        frameGone = frameGone || event.GetEventObject() == frame;
        event.Skip();
    });

    const size_t requestsBefore = GuiTest::ModalRequests().size();
    // The main window is up, as it is when a drummer picks "E&xit".
    window_on_x::SettleWindowEvents(300);
    panel.Exit();
    // Hidden on the X server before the shutdown holds the loop: the
    // request used to wait in the program until the shutdown was over.
    EXPECT_FALSE(window_on_x::Viewable(*frame));

    ASSERT_NE(panel.closingDialog, nullptr);
    wxDialog* closing = panel.closingDialog;
    ASSERT_NE(closing, nullptr);
    EXPECT_TRUE(closing->IsShown());
    EXPECT_EQ(closing->GetParent(), &panel);
    EXPECT_EQ(closing->GetTitle(), "");
    EXPECT_EQ(closing->GetSize(), wxSize(125, 60));
    EXPECT_FALSE(closing->HasFlag(wxCAPTION));
    EXPECT_TRUE(closing->HasFlag(wxNO_BORDER));
    ASSERT_EQ(closing->GetChildren().size(), 1u);
    auto* text = dynamic_cast<wxStaticText*>(closing->GetChildren().front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLabel(), "Closing Devices . . .");
    EXPECT_EQ(text->GetPosition(), wxPoint(10, 20));
    // Whole, dots and all: in the theme's font it ran out of the window
    // ("Closing Devices .").
    ExpectTextInBody(*closing, "Closing Devices . . .");
    // Drawn already, before the shutdown holds the loop (seconds where a
    // sound server hangs): under a window manager it stayed an unmapped,
    // empty window. The check handles window events only: the main window
    // on its way out stays until the loop's next idle time.
    EXPECT_TRUE(DrawnAlready(*closing));
    EXPECT_TRUE(SaveWindowShot(*closing, "closing-devices.png"));
    EXPECT_FALSE(frame->IsShown());
    EXPECT_EQ(GuiTest::ModalRequests().size(), requestsBefore) << "an unchanged kit asks nothing";

    GuiTest::Pump(2000, [&frameGone] { return frameGone; });
    EXPECT_TRUE(frameGone);
    GuiTest::Pump(10000, [this] { return withPanel.size() >= 2; });
    ASSERT_FALSE(freed.empty());
    EXPECT_EQ(freed.front().name, "other inputs stopped") << "the panel's shutdown ran";
    EXPECT_TRUE(GuiTest::App().mainFrame != nullptr) << "the program's own window stays";
}

}  // namespace
