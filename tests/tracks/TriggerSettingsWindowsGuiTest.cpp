// The windows a Trigger strip's settings window opens, as the program's own
// composition joins them: the full velocity control for the track and zone
// shown, run modally and driven from inside its loop, and the average view
// kept by the strip. Deleting the track or starting a new kit while they
// exist takes them away without a later access.

#include "GuiTestApp.h"
#include "TrackPictures.h"

#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "dialogs/VelToPosAvgDlg.h"
#include "dialogs/VelocityDialog.h"
#include "engine/MidiOutput.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tracks/KitCommands.h"
#include "tracks/TrackPanel.h"
#include "tracks/Trigger.h"
#include "tracks/TriggerDialog.h"
#include "widgets/GButton.h"
#include "widgets/GSlider.h"
#include "widgets/ModalService.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/timer.h>

namespace {

using Bytes = std::vector<unsigned char>;
using GuiTest::Panel;
using GuiTest::TheProgram;

// The three zones of the pad: notes 40, 41, 42 on MIDI port 0.
constexpr int FIRST_ZONE_NOTE = 40;

class RecordingOutput : public MidiOutput {
public:
    void Send(std::vector<unsigned char>& message) override { sent.push_back(message); }
    std::vector<Bytes> sent;
};

template <class T>
std::vector<T*> Windows() {
    std::vector<T*> found;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* typed = dynamic_cast<T*>(window); typed && !typed->IsBeingDeleted())
            found.push_back(typed);
    return found;
}

// A three-zone Trigger track (track 2, after a plain one) in the program's
// window, each zone with a map of its own; the engine's MIDI goes to a
// recording output while the test runs.
class TriggerSettingsWindows : public ::testing::Test {
protected:
    void SetUp() override {
        TracksTest::WriteTrackPictures();
        GuiTest::ClearStartWindows();
        GuiTest::Pump(100);
        AddTracks();
        realOutputs = Process::midiOutput;
        Process::SetMidiOutput(&output);
        GuiTest::Pump(100);
    }

    void AddTracks() {
        Panel().trackPanel->AddTriggerTrack();
        Panel().trackPanel->AddTriggerTrack();
        TrackRecord& pad = store.tracks[2];
        pad.zoneCount = 3;
        for (int zone = 0; zone < TrackRecord::ZONES; ++zone) {
            pad.inputId[zone] = INPUT_ID_MIDI + FIRST_ZONE_NOTE + zone;
            pad.noteOff[zone] = false;
            for (int k = 0; k < VelocityDialog::SLIDERS; ++k)
                pad.velocityCurve[zone][k] = zone == 1 ? 127 - k : k + 1;
        }
    }

    void TearDown() override {
        Process::SetMidiOutput(realOutputs);
        store.DeleteAllTracks();
        TheProgram().kitCommands->TakeKitSnapshot();
        GuiTest::Pump(50);
    }

    Trigger& Strip() { return dynamic_cast<Trigger&>(*Panel().trackPanel->StripOf(2)); }
    TrackRecord& Pad() { return store.tracks[2]; }

    // The strip's Setup button, then the settings window it shows.
    TriggerDialog& OpenSettings() {
        GButtonEvent press(wxEVT_GBUTTON, TrackStrip::SETTINGS_BUTTON_ID);
        press.SetEventObject(Strip().settingsButton);
        Strip().settingsButton->GetEventHandler()->ProcessEvent(press);
        auto* dialog = dynamic_cast<TriggerDialog*>(Strip().settingsDialog);
        EXPECT_NE(dialog, nullptr);
        GuiTest::Pump(50);
        return *dialog;
    }

public:
    static void Press(wxWindow& dialog, int id) {
        auto* button = dynamic_cast<GButton*>(wxWindow::FindWindowById(id, &dialog));
        ASSERT_NE(button, nullptr) << "no button " << id;
        GButtonEvent event(wxEVT_GBUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    static void PressAverage(TriggerDialog& dialog) {
        auto* button =
            dynamic_cast<wxButton*>(wxWindow::FindWindowById(TriggerDialog::ID_AVERAGE, &dialog));
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, TriggerDialog::ID_AVERAGE);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Opens the average view from the Multi Zone page.
    static VelToPosAvgDlg* OpenAverageView(TriggerDialog& dialog) {
        Press(dialog, TriggerDialog::ID_PAGE_MULTI_ZONE);
        PressAverage(dialog);
        const auto views = Windows<VelToPosAvgDlg>();
        return views.size() == 1 ? views[0] : nullptr;
    }

    // One hit on the pad: zone 2 strongest, so that zone plays; the
    // note-ons the engine sent for it.
    std::vector<Bytes> HitZone2(int velocity) {
        output.sent.clear();
        const int velocities[] = {velocity / 3, velocity, velocity / 4};
        for (int zone = 0; zone < TrackRecord::ZONES; ++zone) {
            Bytes message{0x90, static_cast<unsigned char>(FIRST_ZONE_NOTE + zone),
                          static_cast<unsigned char>(velocities[zone])};
            Process::Send(SIGNAL_MIDI, "Pads", 0, message);
        }
        std::vector<Bytes> noteOns;
        for (const Bytes& message : output.sent)
            if ((message[0] & 0xF0) == 0x90 && message[2] > 0) noteOns.push_back(message);
        return noteOns;
    }
    int PlayedVelocity(int velocity) {
        const std::vector<Bytes> noteOns = HitZone2(velocity);
        EXPECT_EQ(noteOns.size(), 1u);
        return noteOns.empty() ? 0 : noteOns[0][2];
    }

    // Presses the full velocity button and runs `inside` once the window it
    // opened is in its modal loop. A window still open after 5 s fails the
    // test instead of hanging it. Returns once the button's handler has.
    static void RunFullVelocity(TriggerDialog& dialog,
                                const std::function<void(VelocityDialog&)>& inside) {
        bool ran = false;
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (VelocityDialog* velocity : Windows<VelocityDialog>())
                if (!ran && velocity->IsModal()) {
                    ran = true;
                    inside(*velocity);
                }
        });
        poll.Start(20);
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (VelocityDialog* velocity : Windows<VelocityDialog>())
                if (velocity->IsModal()) {
                    ADD_FAILURE() << "the velocity window did not end its modal loop";
                    velocity->EndModal(wxID_ABORT);
                }
        });
        guard.StartOnce(5000);
        Press(dialog, TriggerDialog::ID_FULL_VELOCITY);
        poll.Stop();
        guard.Stop();
        EXPECT_TRUE(ran) << "no modal velocity window came up";
    }

protected:
    TrackStore& store = *TheProgram().trackStore;
    RecordingOutput output;
    MidiOutput* realOutputs = nullptr;
};

// Zone 2 shown, Full Velocity Control opens that zone's map over the
// settings window; a moved slider plays from the next hit of that zone, Ok
// keeps it, and the window is gone after its loop.
TEST_F(TriggerSettingsWindows, FullVelocityEditsTheZoneShownAndTheNextHitPlaysIt) {
    TriggerDialog& dialog = OpenSettings();
    ASSERT_EQ(dynamic_cast<wxChoice*>(wxWindow::FindWindowById(TriggerDialog::ID_ZONES, &dialog))
                  ->GetStringSelection(),
              "3");
    Press(dialog, TriggerDialog::ID_ZONE_1 + 1);
    ASSERT_EQ(dialog.currentZone, 1);
    Press(dialog, TriggerDialog::ID_PAGE_DYNAMICS);
    ASSERT_EQ(PlayedVelocity(100), 28) << "zone 2's own map before the window";

    int playedWhileOpen = 0;
    RunFullVelocity(dialog, [&](VelocityDialog& velocity) {
        EXPECT_EQ(velocity.GetParent(), &dialog);
        EXPECT_EQ(velocity.GetTitle(), "Full Velocity Control");
        // Zone 2's map, not zone 1's.
        EXPECT_EQ(velocity.Slider(0)->GetValue(0), 127.0f);
        EXPECT_EQ(velocity.Slider(99)->GetValue(0), 28.0f);
        // Input velocity 100 raised by five wheel notches, as the user does.
        for (int notch = 0; notch < 5; ++notch) Wheel(velocity.Slider(99), 1);
        EXPECT_EQ(Pad().velocityCurve[1][99], 33);
        playedWhileOpen = PlayedVelocity(100);
        Press(velocity, VelocityDialog::ID_OK);
    });
    EXPECT_EQ(playedWhileOpen, 33);
    GuiTest::Pump(50);
    EXPECT_TRUE(Windows<VelocityDialog>().empty()) << "the window goes once its loop ends";
    EXPECT_EQ(Pad().velocityCurve[0][99], 100) << "zone 1 keeps its map";
    EXPECT_EQ(Pad().velocityCurve[1][99], 33);
    GuiTest::Pump(150);
    EXPECT_EQ(PlayedVelocity(100), 33);
    EXPECT_TRUE(dialog.IsShown()) << "the settings window stays open";
}

// Cancel in the velocity window puts back zone 2's map; the hit after it
// plays the old value again.
TEST_F(TriggerSettingsWindows, CancelInTheVelocityWindowPutsBackTheZonesMap) {
    TriggerDialog& dialog = OpenSettings();
    Press(dialog, TriggerDialog::ID_ZONE_1 + 1);
    Press(dialog, TriggerDialog::ID_PAGE_DYNAMICS);
    int playedWhileOpen = 0;
    RunFullVelocity(dialog, [&](VelocityDialog& velocity) {
        for (int notch = 0; notch < 7; ++notch) Wheel(velocity.Slider(99), -1);
        playedWhileOpen = PlayedVelocity(100);
        Press(velocity, VelocityDialog::ID_CANCEL);
    });
    EXPECT_EQ(playedWhileOpen, 21);
    GuiTest::Pump(50);
    EXPECT_TRUE(Windows<VelocityDialog>().empty());
    EXPECT_EQ(Pad().velocityCurve[1][99], 28);
    EXPECT_EQ(PlayedVelocity(100), 28);
}

// Average opens the view with the strip as its parent; a second press shows
// the same window again, and its close box only hides it.
TEST_F(TriggerSettingsWindows, AverageOpensOneViewOwnedByTheStrip) {
    TriggerDialog& dialog = OpenSettings();
    VelToPosAvgDlg* view = OpenAverageView(dialog);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParent(), &Strip());
    EXPECT_EQ(view->GetTitle(), "Velocity / Position Average");
    EXPECT_TRUE(view->IsShown());
    // On the screen before the close box is pressed, as for the user (GTK
    // would show a window closed before it was mapped again when it maps).
    GuiTest::Pump(200);
    view->Close();
    GuiTest::Pump(50);
    EXPECT_FALSE(view->IsShown());
    PressAverage(dialog);
    ASSERT_EQ(Windows<VelToPosAvgDlg>().size(), 1u);
    EXPECT_EQ(Windows<VelToPosAvgDlg>()[0], view);
    EXPECT_TRUE(view->IsShown());
    // A resolved hit lands in the rings the view reads.
    PlayedVelocity(100);
    GuiTest::Pump(1100);
    EXPECT_TRUE(view->IsShown());
}

// The track goes (its strip's Delete Track, or New) while its settings
// window, a finished velocity window and the average view exist: every one
// of them goes with it, and nothing reaches them afterwards (the view's
// once-a-second redraw included).
TEST_F(TriggerSettingsWindows, DeletingTheTrackOrANewKitTakesItsWindowsAlong) {
    const struct {
        const char* name;
        std::function<void()> remove;
    } cases[] = {
        {"Delete Track", [] { Panel().trackPanel->DeleteTrackLater(2); }},
        {"New", [] { TheProgram().kitCommands->NewKit(); }},
        {"an earlier track deleted", [] { Panel().trackPanel->DeleteTrackLater(1); }},
    };
    ScopedModalAnswerer yes([](const ModalRequest& request) {
        ModalAnswer answer;
        // "Delete?" is answered Yes, "Save changes?" No.
        answer.code = request.caption == "Delete?" ? wxYES : wxNO;
        return answer;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (store.trackCount == 0) AddTracks();  // the first case has them
        TriggerDialog& dialog = OpenSettings();
        Press(dialog, TriggerDialog::ID_ZONE_1 + 2);
        Press(dialog, TriggerDialog::ID_PAGE_DYNAMICS);
        RunFullVelocity(dialog,
                        [](VelocityDialog& velocity) { Press(velocity, VelocityDialog::ID_OK); });
        ASSERT_NE(OpenAverageView(dialog), nullptr);
        const bool padStays = std::string(c.name) == "an earlier track deleted";

        // Straight after the velocity window's loop: it may still wait for
        // its deletion when its owner goes.
        c.remove();
        GuiTest::Pump(1300);

        EXPECT_TRUE(Windows<VelocityDialog>().empty());
        if (padStays) {
            ASSERT_EQ(store.trackCount, 1);
            Trigger& moved = dynamic_cast<Trigger&>(*Panel().trackPanel->StripOf(1));
            EXPECT_EQ(moved.settingsDialog, &dialog);
            EXPECT_EQ(dialog.GetTitle(), "Track 1 Settings");
            ASSERT_EQ(Windows<VelToPosAvgDlg>().size(), 1u);
            EXPECT_EQ(Windows<VelToPosAvgDlg>()[0]->GetParent(), &moved);
        } else {
            EXPECT_TRUE(Windows<TriggerDialog>().empty());
            EXPECT_TRUE(Windows<VelToPosAvgDlg>().empty());
        }
        store.DeleteAllTracks();
        GuiTest::Pump(1100);
        EXPECT_TRUE(Windows<TriggerDialog>().empty());
        EXPECT_TRUE(Windows<VelToPosAvgDlg>().empty());
        // The engine goes on with whatever comes next.
        EXPECT_TRUE(HitZone2(100).empty());
    }
}

// The program ends while a Trigger track's settings window, a velocity
// window waiting for its deletion and the average view are open: the main
// window goes with all of them, and the view's redraw never runs again.
TEST(TriggerSettingsWindowsAtExit, TheMainWindowGoesWithTheOpenWindows) {
    auto* frame = new MainFrame(nullptr, "Korvadin", "0.521", GuiTest::ProgramParts());
    MainPanel& panel = *frame->mainPanel;
    Program& program = *frame->program;
    panel.trackPanel->AddTriggerTrack();
    TrackRecord& pad = program.trackStore->tracks[1];
    pad.zoneCount = 3;
    Trigger& strip = dynamic_cast<Trigger&>(*panel.trackPanel->StripOf(1));
    GButtonEvent setup(wxEVT_GBUTTON, TrackStrip::SETTINGS_BUTTON_ID);
    setup.SetEventObject(strip.settingsButton);
    strip.settingsButton->GetEventHandler()->ProcessEvent(setup);
    auto* dialog = dynamic_cast<TriggerDialog*>(strip.settingsDialog);
    ASSERT_NE(dialog, nullptr);
    TriggerSettingsWindows::RunFullVelocity(*dialog,
                                            [](VelocityDialog& velocity) { velocity.Close(); });
    ASSERT_NE(TriggerSettingsWindows::OpenAverageView(*dialog), nullptr);

    bool gone = false;
    frame->Bind(wxEVT_DESTROY, [&gone, frame](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame) gone = true;
        event.Skip();
    });
    frame->Destroy();
    GuiTest::Pump(10000, [&] { return gone; });
    GuiTest::Pump(1100);
    GuiTest::GiveEngineBackToProgram();

    EXPECT_TRUE(gone);
    EXPECT_TRUE(Windows<TriggerDialog>().empty());
    EXPECT_TRUE(Windows<VelToPosAvgDlg>().empty());
    EXPECT_TRUE(Windows<VelocityDialog>().empty());
}

}  // namespace
