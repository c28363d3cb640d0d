// The track panel in the program's own main window.
#include "GuiTestApp.h"
#include "TrackPictures.h"

#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "dialogs/MenuPanel.h"
#include "engine/TrackStore.h"
#include "tracks/ContextMenu.h"
#include "tracks/KitCommands.h"
#include "tracks/MidiCC.h"
#include "tracks/MidiCCDialog.h"
#include "tracks/TrackPanel.h"
#include "tracks/Trigger.h"
#include "tracks/TriggerDialog.h"
#include "widgets/GButton.h"
#include "widgets/GMeter.h"
#include "widgets/GScrollBar.h"
#include "widgets/ModalService.h"
#include "widgets/TextEdit.h"
#include "tests/support/TempFolder.h"
#include "tests/widgets/FileDialogTypist.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace {

using GuiTest::Panel;
using GuiTest::TheProgram;

TrackStrip* StripOf(int track) {
    return Panel().trackPanel->StripOf(track);
}

// Five tracks of both kinds in the program's window.
class MainWindowTracks : public ::testing::Test {
protected:
    void SetUp() override {
        TracksTest::WriteTrackPictures();
        GuiTest::ClearStartWindows();
        GuiTest::Pump(100);
        TrackPanel& tracks = *Panel().trackPanel;
        const char* names[] = {"Kick", "Snare", "Hi-Hat Pedal", "Floor Tom", "Ride Bell"};
        const bool trigger[] = {true, true, false, true, false};
        for (int i = 0; i < 5; ++i) {
            if (trigger[i])
                tracks.AddTriggerTrack();
            else
                tracks.AddMidiCCTrack();
            StripOf(i + 1)->nameEdit->SetValue(names[i]);
        }
        GuiTest::Pump(200);
    }

    void TearDown() override {
        store.DeleteAllTracks();
        TheProgram().kitCommands->TakeKitSnapshot();
    }

    TrackStore& store = *TheProgram().trackStore;
};

TEST_F(MainWindowTracks, ShowsTheStripsSideBySideAndLeavesAScreenshot) {
    ASSERT_EQ(store.trackCount, 5);
    for (int track = 1; track <= 5; ++track) {
        SCOPED_TRACE(track);
        TrackStrip* strip = StripOf(track);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->GetParent(), Panel().trackPanel);
        EXPECT_EQ(strip->GetPosition(), wxPoint((track - 1) * 82, 0));
        EXPECT_TRUE(strip->IsShownOnScreen());
    }
    EXPECT_EQ(Panel().scrollBar->contentWidth, 5 * 82);

    // The second strip selected, and the meters at the levels of a groove.
    StripOf(2)->SetFocus();
    const int levels[] = {95, 70, 40, 55, 80};
    for (int track = 1; track <= 5; ++track) StripOf(track)->meter->SetLevel(levels[track - 1]);
    GuiTest::Pump(60);

    const std::string shot = std::string(KORVADIN_SCREENSHOT_DIR) + "/korvadin-tracks.png";
    std::remove(shot.c_str());
    const wxRect rect = GuiTest::Frame().GetScreenRect();
    const std::string crop = std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" +
                             std::to_string(rect.x) + "+" + std::to_string(rect.y);
    ASSERT_EQ(std::system(("import -window root -crop " + crop + " '" + shot + "'").c_str()), 0);
    EXPECT_TRUE(wxFileExists(shot));
}

// The Setup button of a MidiCC strip opens the program's controller
// settings window, built once and then only shown.
TEST_F(MainWindowTracks, TheSetupButtonOfAMidiCCStripOpensItsSettingsWindow) {
    TrackStrip* strip = StripOf(3);
    ASSERT_EQ(store.tracks[3].type, TRACK_MIDICC);
    wxWindow* first = nullptr;
    for (int press = 0; press < 2; ++press) {
        GButtonEvent pressed(wxEVT_GBUTTON, TrackStrip::SETTINGS_BUTTON_ID);
        pressed.SetEventObject(strip->settingsButton);
        strip->settingsButton->GetEventHandler()->ProcessEvent(pressed);
        if (press == 0) first = strip->settingsDialog;
    }
    auto* dialog = dynamic_cast<MidiCCDialog*>(strip->settingsDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog, first);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetTitle(), "Track 3 Settings");
    dialog->Close();
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(MainWindowTracks, ClosingWithUnsavedChangesAsksAndStaysOpenUnlessTheAnswerLetsItGo) {
    ASSERT_TRUE(TheProgram().kitCommands->IsKitModified());
    std::vector<ModalRequest> asked;
    std::vector<ModalAnswer> answers(3);
    answers[0].code = wxCANCEL;     // the question: Cancel
    answers[1].code = wxYES;        // the question again: Yes
    answers[2].code = wxID_CANCEL;  // ... and the save dialog cancelled
    ScopedModalAnswerer answerer([&](const ModalRequest& request) {
        asked.push_back(request);
        return asked.size() <= answers.size() ? answers[asked.size() - 1] : ModalAnswer{};
    });

    Panel().Exit();
    GuiTest::Pump(100);
    Panel().Exit();
    GuiTest::Pump(100);

    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].message, "Save Changes Before Exiting ?");
    EXPECT_EQ(asked[0].caption, "Korvadin");
    EXPECT_EQ(asked[2].message, "Save Tracks");
    EXPECT_TRUE(GuiTest::Frame().IsShown()) << "the program stays open";
    EXPECT_EQ(store.trackCount, 5) << "and the kit as it was";
}

// The program gives a Trigger strip's Setup button the track's settings
// window, built once and shown again on later presses.
TEST_F(MainWindowTracks, SetupOfATriggerStripOpensItsSettingsWindow) {
    TrackStrip& strip = *StripOf(2);
    for (int press = 0; press < 2; ++press) {
        GButtonEvent event(wxEVT_GBUTTON, TrackStrip::SETTINGS_BUTTON_ID);
        event.SetEventObject(strip.settingsButton);
        strip.settingsButton->GetEventHandler()->ProcessEvent(event);
    }
    auto* dialog = dynamic_cast<TriggerDialog*>(strip.settingsDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Track 2 Settings");
    EXPECT_EQ(&dialog->strip, &strip);
    EXPECT_TRUE(dialog->IsShown());
    dialog->Close();
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(strip.settingsDialog, dialog) << "closing only hides the window";
}

// File -> Save As and File -> Open with a path typed into the real file
// dialog: the kit goes where the path says and comes back from there.
TEST_F(MainWindowTracks, SaveAsAndOpenFollowAPathTypedIntoTheFileDialog) {
    auto* menus = dynamic_cast<MenuPanel*>(Panel().menuPanel);
    ASSERT_NE(menus, nullptr);
    const TempFolder kits("kits");
    const wxString elsewhere = kits.Path();
    const wxString saved = elsewhere + "/groove.kvd";
    {
        FileDialogTypist typist(elsewhere + "/groove");
        menus->RunCommand(MenuPanel::ID_SAVE_AS);
        EXPECT_EQ(typist.DialogTitle(), "Save Tracks");
    }
    EXPECT_TRUE(wxFileExists(saved)) << "the kit went elsewhere";
    EXPECT_EQ(TheProgram().kitFolder, elsewhere);
    EXPECT_EQ(TheProgram().kitFileName, "groove.kvd");
    EXPECT_FALSE(TheProgram().kitCommands->IsKitModified());

    menus->RunCommand(MenuPanel::ID_NEW);
    ASSERT_EQ(store.trackCount, 0);
    {
        FileDialogTypist typist(saved);
        menus->RunCommand(MenuPanel::ID_OPEN);
        EXPECT_EQ(typist.DialogTitle(), "Load Tracks");
    }
    GuiTest::Pump(100);
    ASSERT_EQ(store.trackCount, 5);
    EXPECT_EQ(store.tracks[4].name, "Floor Tom");
    EXPECT_EQ(TheProgram().kitFolder, elsewhere);
}

// A strip chosen with the mouse stays selected while the Tracks menu is
// open, so "Delete Selected Track" can be chosen from it: the menu is opened
// by a click on its button and worked with the keys, through the X server.
TEST_F(MainWindowTracks, DeleteSelectedTrackFromTheTracksMenuDeletesTheClickedStrip) {
    auto* menus = dynamic_cast<MenuPanel*>(Panel().menuPanel);
    ASSERT_NE(menus, nullptr);
    GuiTest::Frame().Raise();
    GuiTest::Pump(200);
    wxUIActionSimulator mouse;
    TrackStrip* snare = StripOf(2);
    // A click on the strip's own face, below its controls.
    mouse.MouseMove(snare->GetScreenRect().GetLeftBottom() + wxPoint(40, -6));
    mouse.MouseClick();
    GuiTest::Pump(10000, [&] { return store.selectedTrack == 2; });
    ASSERT_EQ(store.selectedTrack, 2);

    ModalAnswer yes;
    yes.code = wxYES;
    ScopedModalAnswerer answerer(yes);
    bool offered = false;
    bool picked = false;
    wxTimer picker;
    picker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        offered = menus->tracksMenu->IsEnabled(MenuPanel::ID_DELETE_TRACK);
        // "Delete Selected Track" is the third item; GTK skips greyed items.
        wxUIActionSimulator keys;
        for (int item = 0; item < 3; ++item) keys.Char(WXK_DOWN);
        keys.Char(WXK_RETURN);
        picked = true;
    });
    picker.StartOnce(700);
    mouse.MouseMove(menus->tracksButton->GetScreenRect().GetPosition() + wxPoint(10, 10));
    mouse.MouseClick();
    GuiTest::Pump(3000, [&] { return picked && store.trackCount != 5; });
    GuiTest::Pump(200);

    EXPECT_TRUE(offered) << "the menu greyed the item of the selected strip";
    ASSERT_EQ(store.trackCount, 4);
    ASSERT_EQ(answerer.Requests().size(), 1u);
    EXPECT_EQ(answerer.Requests()[0].message, "Are you sure you want to delete this track ?");
    const char* left[] = {"Kick", "Hi-Hat Pedal", "Floor Tom", "Ride Bell"};
    for (int track = 1; track <= 4; ++track)
        EXPECT_EQ(store.tracks[track].name, left[track - 1]) << track;
}

// A right press selects the strip wherever on it the pointer is, also over
// the controls that pass only the release on (for the strip's menu): after
// the menu closes unchosen, "Delete Selected Track" deletes the strip that
// was pressed, not the one clicked before.
TEST_F(MainWindowTracks, ARightPressAnywhereOnAStripSelectsItsTrack) {
    auto* menus = dynamic_cast<MenuPanel*>(Panel().menuPanel);
    ASSERT_NE(menus, nullptr);
    GuiTest::Frame().Raise();
    GuiTest::Pump(200);
    wxWindow* menuOwner = nullptr;
    ContextMenu::SetChooser([&menuOwner](wxWindow& owner, wxMenu&) {
        menuOwner = &owner;
        return int(wxID_NONE);  // closed with Escape
    });
    const struct {
        const char* where;
        wxPoint at;  // on strip 4, a Trigger strip
    } cases[] = {{"level slider", wxPoint(28, 300)},
                 {"meter", wxPoint(64, 300)},
                 {"setup button", wxPoint(40, 92)},
                 {"strip's face", wxPoint(40, 504)}};
    wxUIActionSimulator mouse;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        mouse.MouseMove(StripOf(3)->GetScreenRect().GetLeftTop() + wxPoint(40, 6));
        mouse.MouseClick();
        GuiTest::Pump(1000, [&] { return store.selectedTrack == 3; });
        ASSERT_EQ(store.selectedTrack, 3);

        menuOwner = nullptr;
        mouse.MouseMove(StripOf(4)->ClientToScreen(c.at));
        GuiTest::Pump(50);
        mouse.MouseDown(wxMOUSE_BTN_RIGHT);
        GuiTest::Pump(50);
        mouse.MouseUp(wxMOUSE_BTN_RIGHT);
        GuiTest::Pump(1000, [&] { return menuOwner && store.selectedTrack == 4; });
        EXPECT_EQ(menuOwner, StripOf(4)) << "the strip's menu opened";
        EXPECT_EQ(store.selectedTrack, 4);
        EXPECT_TRUE(StripOf(4)->focused);
        EXPECT_FALSE(StripOf(3)->focused);
    }
    ContextMenu::SetChooser({});

    ModalAnswer yes;
    yes.code = wxYES;
    ScopedModalAnswerer answerer(yes);
    menus->RunCommand(MenuPanel::ID_DELETE_TRACK);
    GuiTest::Pump(100);
    ASSERT_EQ(store.trackCount, 4);
    EXPECT_EQ(store.tracks[3].name, "Hi-Hat Pedal");
    EXPECT_EQ(store.tracks[4].name, "Ride Bell");
}

}  // namespace
