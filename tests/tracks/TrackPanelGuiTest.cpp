/*
 * Drives a shown track panel through the fixture the way a person and the engine would: context
 * menus answered by the fixture's chooser, mouse and key events sent straight to strips and
 * sliders, a real mouse moved by wxUIActionSimulator, and MIDI hits sent through Process from
 * other threads. Each test then checks the track store, the strips' order, numbers and places, the
 * settings windows, the meters and the tool tips. Many steps pump the event loop afterwards, often
 * until a condition holds, because focus, deletion and meter levels arrive as later events.
 */
#include "TrackPanelFixture.h"

#include "tracks/StripLevel.h"
#include "widgets/GButton.h"
#include "widgets/GImageSelector.h"
#include "widgets/GMeter.h"
#include "widgets/GSlider.h"
#include "widgets/TextEdit.h"
#include "tests/widgets/SteppedMeterClock.h"
#include "widgets/ToolTips.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/uiaction.h>

#include "tests/support/StderrCapture.h"
#include "tests/support/TextInBody.h"
// Last: it brings Xlib's macros.
#include "tests/support/DrawnAlready.h"

namespace TracksTest {
namespace {

// The rows of the meter's picture that show some colour.
int LitRows(GMeter& meter) {
    // Only column 5 is sampled. A row counts as lit when red, green and blue there sum above zero,
    // so any colour at all is lit and only black is dark.
    const wxImage picture = meter.GetPicture().ConvertToImage();
    int lit = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        if (picture.GetRed(5, y) + picture.GetGreen(5, y) + picture.GetBlue(5, y) > 0) ++lit;
    return lit;
}

void PressSettings(TrackStrip* strip) {
    // Sends the button's own event through its handler, as a press would, with no mouse position,
    // so the strip reacts as it would to a real press.
    GButtonEvent pressed(wxEVT_GBUTTON, TrackStrip::SETTINGS_BUTTON_ID);
    pressed.SetEventObject(strip->settingsButton);
    strip->settingsButton->GetEventHandler()->ProcessEvent(pressed);
}

TEST_F(TrackPanelTest,
       PanelMenuAddsTracksOfBothKindsAtTheEndAndOffersNoDeleteWithoutAFocusedStrip) {
    // The point (400, 300) lies on the empty panel, to the right of any strip. The chooser records
    // the menu as it pops up, before the choice acts, so the checks below see the first menu: no
    // strip was focused yet, so its delete item is disabled.
    ChooseFromMenu(trackPanel, TrackPanel::MENU_ADD_TRIGGER_ID, wxPoint(400, 300));
    ASSERT_NE(Seen(TrackPanel::MENU_DELETE_SELECTED_ID), nullptr);
    EXPECT_FALSE(Seen(TrackPanel::MENU_DELETE_SELECTED_ID)->enabled);
    EXPECT_EQ(Seen(TrackPanel::MENU_ADD_MIDICC_ID)->label, "Add Midi CC");
    ChooseFromMenu(trackPanel, TrackPanel::MENU_ADD_MIDICC_ID, wxPoint(400, 300));
    ChooseFromMenu(trackPanel, TrackPanel::MENU_ADD_TRIGGER_ID, wxPoint(400, 300));

    ASSERT_EQ(store->trackCount, 3);
    const std::vector<TrackStrip*> strips = StripsShown();
    ASSERT_EQ(strips.size(), 3u);
    struct Expected {
        const char* name;
        bool trigger;
        int x;
    };
    // Strips are 82 pixels wide and sit edge to edge in the order they were added, so their left
    // edges fall at 0, 82 and 164. The meter sits further right on a Trigger strip than on a
    // MidiCC strip.
    const Expected expected[] = {
        {"Trigger", true, 0}, {"MidiCC", false, 82}, {"Trigger", true, 164}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        TrackStrip* strip = strips[i];
        // Looking a strip up by its track number must give the same strip that stands in that
        // place from the left.
        EXPECT_EQ(strip, Strip(i + 1));
        EXPECT_EQ(strip->trackNumber, i + 1);
        EXPECT_EQ(dynamic_cast<Trigger*>(strip) != nullptr, expected[i].trigger);
        EXPECT_EQ(strip->GetRect(), wxRect(expected[i].x, 0, 82, 510));
        EXPECT_EQ(strip->nameEdit->GetValue(), expected[i].name);
        EXPECT_TRUE(strip->imageSelector->GetPicture().IsOk());
        EXPECT_EQ(strip->meter->GetPosition(),
                  expected[i].trigger ? wxPoint(60, 215) : wxPoint(36, 215));
    }
    // The store's greeting levels: 100 on a new Trigger strip, 1 on a MidiCC strip.
    EXPECT_EQ(strips[0]->meter->level, 100);
    EXPECT_EQ(strips[1]->meter->level, 1);
    // Each of the three additions must update the scroll bar exactly once.
    EXPECT_EQ(scrollBarUpdates, 3);
}

TEST_F(TrackPanelTest, StripMenuAddsBothKindsAndDeletesItsOwnTrackOnlyWhenTheAnswerIsYes) {
    // Captured by reference below, so changing it later changes how the next question is answered.
    int answer = wxNO;
    ScopedModalAnswerer answerer([&](const ModalRequest& r) { return Answer(r, answer); });
    trackPanel->AddTriggerTrack();
    TrackStrip* first = Strip(1);

    // The menu seen here is the strip's own. Its MidiCC item is spelled without the space that the
    // panel menu's item has.
    ChooseFromMenu(first, TrackStrip::MENU_ADD_MIDICC_ID);
    ASSERT_EQ(menuSeen.size(), 3u);
    EXPECT_EQ(menuSeen[0].label, "Add Trigger");
    EXPECT_EQ(menuSeen[1].label, "Add MidiCC");
    EXPECT_EQ(menuSeen[2].label, "Delete Track");
    EXPECT_EQ(menuOwner, first);
    EXPECT_TRUE(first->focused) << "a right click selects the strip";
    ChooseFromMenu(first, TrackStrip::MENU_ADD_TRIGGER_ID);
    ASSERT_EQ(store->trackCount, 3);
    // New tracks go after the last one whatever strip's menu added them, so the MidiCC chosen
    // first is track 2 and the Trigger chosen second is track 3.
    EXPECT_EQ(store->tracks[2].type, TRACK_MIDICC);
    EXPECT_EQ(store->tracks[3].type, TRACK_TRIGGER);

    // "No" keeps the track.
    ChooseFromMenu(Strip(2), TrackStrip::MENU_DELETE_ID);
    // The delete item asks exactly one yes/no question. Answer records it and replies with wxNO
    // here.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].caption, "Delete?");
    EXPECT_EQ(requests[0].message, "Are you sure you want to delete this track ?");
    EXPECT_EQ(store->trackCount, 3);

    // "Yes" deletes it; the later strip moves into its place.
    answer = wxYES;
    TrackStrip* third = Strip(3);
    ChooseFromMenu(Strip(2), TrackStrip::MENU_DELETE_ID);
    // The deletion may finish in a later event, so the loop is pumped until the count drops.
    Pump(10000, [&] { return store->trackCount == 2; });
    ASSERT_EQ(store->trackCount, 2);
    EXPECT_EQ(Strip(2), third);
    EXPECT_EQ(third->trackNumber, 2);
    // The second slot begins at x 82.
    EXPECT_EQ(third->GetPosition(), wxPoint(82, 0));
    EXPECT_EQ(StripsShown().size(), 2u);
}

TEST_F(TrackPanelTest, FocusSelectsTheTrackAndSwitchesBothDeleteItemsAndTheLooks) {
    trackPanel->AddTriggerTrack();
    trackPanel->AddTriggerTrack();
    auto* second = static_cast<Trigger*>(Strip(2));

    // The focus is set by a later event, hence the wait before the checks.
    LeftClick(second);
    Pump(10000, [&] { return second->focused; });
    ASSERT_TRUE(second->focused);
    EXPECT_EQ(store->selectedTrack, 2);
    EXPECT_TRUE(mainMenuDelete);
    // The panel's own menu follows the focus as well as the main menu's delete item.
    EXPECT_TRUE(trackPanel->popupMenu->IsEnabled(TrackPanel::MENU_DELETE_SELECTED_ID));
    EXPECT_TRUE(second->settingsButton->toggled);
    EXPECT_TRUE(second->levelSlider->focused);
    EXPECT_TRUE(second->imageSelector->selected);
    EXPECT_FALSE(wxWindow::GetCapture()) << "the release gives the mouse back";

    // A click on the free area takes the focus away; the selection stays.
    LeftClick(trackPanel, wxPoint(600, 300));
    Pump(10000, [&] { return !second->focused; });
    EXPECT_FALSE(second->focused);
    EXPECT_FALSE(mainMenuDelete);
    EXPECT_FALSE(trackPanel->popupMenu->IsEnabled(TrackPanel::MENU_DELETE_SELECTED_ID));
    EXPECT_FALSE(second->settingsButton->toggled);
    EXPECT_FALSE(second->levelSlider->focused);
    EXPECT_FALSE(second->imageSelector->selected);
    EXPECT_EQ(store->selectedTrack, 2);
}

// "Enable Tool Tips" off: no strip carries a tip, neither those there nor
// those added later; on again, every strip has its tips back.
TEST_F(TrackPanelTest, StripsCarryTheirTipsOnlyWhileToolTipsAreOn) {
    trackPanel->AddTriggerTrack();
    trackPanel->AddMidiCCTrack();
    // Each strip carries two tips: one on the settings button and one on the name field.
    const auto tipsOf = [this](int track) {
        return std::vector<wxString>{Strip(track)->settingsButton->GetToolTipText(),
                                     Strip(track)->nameEdit->GetToolTipText()};
    };
    const std::vector<wxString> shown = {"Setup this track's input and signal processing.",
                                         "Here you can rename the track."};
    const std::vector<wxString> none = {"", ""};
    EXPECT_EQ(tipsOf(1), shown);

    ToolTips::Enable(false);
    // A strip added while tips are off must come without them, not just the strips that were
    // already there.
    trackPanel->AddTriggerTrack();
    for (int track = 1; track <= 3; ++track) EXPECT_EQ(tipsOf(track), none) << track;

    ToolTips::Enable(true);
    for (int track = 1; track <= 3; ++track) EXPECT_EQ(tipsOf(track), shown) << track;
    // A strip that went takes its tips with it.
    store->DeleteTrack(1, false);
    ToolTips::Enable(false);
    ToolTips::Enable(true);
    EXPECT_EQ(tipsOf(2), shown);
}

TEST_F(TrackPanelTest,
       DeleteSelectedTrackFromThePanelMenuRenumbersTheLaterStripAndItsSettingsWindow) {
    // Every question is answered yes, so the delete goes through.
    ScopedModalAnswerer answerer([&](const ModalRequest& r) { return Answer(r, wxYES); });
    for (int i = 0; i < 3; ++i) trackPanel->AddTriggerTrack();
    TrackStrip* third = Strip(3);
    PressSettings(third);
    ASSERT_NE(third->settingsDialog, nullptr);
    EXPECT_EQ(third->settingsDialog->GetLabel(), "Track 3 Settings");
    // The settings window is hidden and the frame raised, so the clicks below reach the main
    // window.
    third->settingsDialog->Hide();
    frame->Raise();

    LeftClick(Strip(2));
    Pump(10000, [&] { return Strip(2)->focused; });
    // The menu pops up on the free area at (600, 300). Its delete item acts on the selected track,
    // 2, not on the point clicked.
    ChooseFromMenu(trackPanel, TrackPanel::MENU_DELETE_SELECTED_ID, wxPoint(600, 300));
    ASSERT_NE(Seen(TrackPanel::MENU_DELETE_SELECTED_ID), nullptr);
    EXPECT_TRUE(Seen(TrackPanel::MENU_DELETE_SELECTED_ID)->enabled);

    ASSERT_EQ(store->trackCount, 2);
    EXPECT_EQ(Strip(2), third);
    EXPECT_EQ(third->trackNumber, 2);
    // The later strip's settings window is retitled with its new number, not rebuilt.
    EXPECT_EQ(third->settingsDialog->GetLabel(), "Track 2 Settings");
    // The store's x of the renumbered track and the strip's place agree.
    EXPECT_EQ(store->tracks[2].x, 82);
    EXPECT_EQ(third->GetPosition().x, 82);
    EXPECT_FALSE(mainMenuDelete) << "the focused strip went: nothing is selected to delete";
}

TEST_F(TrackPanelTest, SettingsButtonBuildsTheWindowOnceAndLiveModeBuildsItWithTheStrip) {
    trackPanel->AddTriggerTrack();
    TrackStrip* strip = Strip(1);
    EXPECT_EQ(strip->settingsDialog, nullptr);
    PressSettings(strip);
    // The second press must reuse the window built by the first.
    PressSettings(strip);
    EXPECT_EQ(settingsWindowsBuilt, 1);
    ASSERT_NE(strip->settingsDialog, nullptr);
    EXPECT_TRUE(strip->settingsDialog->IsShown());
    strip->settingsDialog->Hide();

    // In live mode a strip's settings window is built as the strip is added, and it stays hidden.
    store->liveMode = true;
    trackPanel->AddMidiCCTrack();
    EXPECT_EQ(settingsWindowsBuilt, 2);
    ASSERT_NE(Strip(2)->settingsDialog, nullptr);
    EXPECT_FALSE(Strip(2)->settingsDialog->IsShown());
}

// While the windows are built the loop is held, for seconds with a full kit:
// the waiting window is drawn before, with its text, centred on the screen.
// Under a window manager it was a tiny empty box at the top-left corner, and
// GTK printed a warning for its size.
TEST_F(TrackPanelTest, PreloadShowsItsWaitingWindowDrawnWhileTheWindowsAreBuilt) {
    trackPanel->AddTriggerTrack();
    trackPanel->AddTriggerTrack();
    wxTopLevelWindow* waiting = nullptr;
    whileBuildingSettings = [&waiting] {
        // The checks run only during the first build. Once the waiting window is found, later
        // builds return at once.
        if (waiting) return;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* top = dynamic_cast<wxTopLevelWindow*>(window);
                top && top->IsShown() && top->GetTitle() == "Pre-Loading Windows . . .")
                waiting = top;
        // An ASSERT inside the lambda leaves only the lambda, so the test checks `waiting` again
        // after the preload.
        ASSERT_NE(waiting, nullptr) << "no waiting window while the windows are built";
        EXPECT_TRUE(DrawnAlready(*waiting));
        ExpectTextInBody(*waiting, "Pre-Loading Windows . . .");
        EXPECT_EQ(waiting->GetParent(), nullptr);
        // The frame's centre must be within 2 pixels of the first display's centre, in both
        // directions.
        const wxRect screen = wxDisplay(0u).GetGeometry();
        const wxRect placed = window_on_x::FrameOnScreen(*waiting);
        EXPECT_NEAR(placed.x + placed.width / 2, screen.width / 2, 2);
        EXPECT_NEAR(placed.y + placed.height / 2, screen.height / 2, 2);
    };
    // Standard error is captured across the whole preload, so any GTK warning printed while the
    // windows are built shows up below.
    StderrCapture stderrCapture;
    trackPanel->PreloadSettingsWindows(true);
    const std::string written = stderrCapture.Text();
    EXPECT_EQ(settingsWindowsBuilt, 2);
    EXPECT_NE(waiting, nullptr);
    EXPECT_EQ(written.find("Gtk-"), std::string::npos) << written;
}

TEST_F(TrackPanelTest, PreloadInLiveModeBuildsTheMissingSettingsWindowsOnly) {
    trackPanel->AddTriggerTrack();
    trackPanel->AddMidiCCTrack();
    PressSettings(Strip(1));
    wxWindow* first = Strip(1)->settingsDialog;
    first->Hide();

    // With false, nothing is built and live mode stays off.
    trackPanel->PreloadSettingsWindows(false);
    EXPECT_EQ(Strip(2)->settingsDialog, nullptr);
    EXPECT_FALSE(store->liveMode);

    // With true, live mode is switched on and only the strip without a window gets one. The count
    // of 2 is the press above plus this one build.
    trackPanel->PreloadSettingsWindows(true);
    EXPECT_TRUE(store->liveMode);
    EXPECT_EQ(Strip(1)->settingsDialog, first);
    ASSERT_NE(Strip(2)->settingsDialog, nullptr);
    EXPECT_EQ(Strip(2)->settingsDialog->GetLabel(), "Track 2 Settings");
    EXPECT_FALSE(Strip(2)->settingsDialog->IsShown());
    EXPECT_EQ(settingsWindowsBuilt, 2);
}

TEST_F(TrackPanelTest, NameAndPictureEditsGoIntoTheTrackAndAKitRefreshShowsTheRecord) {
    trackPanel->AddTriggerTrack();
    auto* strip = static_cast<Trigger*>(Strip(1));
    // Setting the name field writes the store's record at once, with no further step.
    strip->nameEdit->SetValue("Kick");
    EXPECT_EQ(store->tracks[1].name, "Kick");

    const wxString hiHat = wxString::FromUTF8(ExecutableFolder()) + "/Images/HiHat.bmp";
    strip->imageSelector->SetImagePath(hiHat);
    EXPECT_EQ(store->tracks[1].imagePath, hiHat.ToStdString());

    // Changes made to the record directly do not reach the strip until UpdateFromTrack runs.
    TrackRecord& record = store->tracks[1];
    record.name = "Floor Tom";
    record.level = 150;
    record.imagePath = (wxString::FromUTF8(ExecutableFolder()) + "/Images/Snare.bmp").ToStdString();
    strip->UpdateFromTrack();
    EXPECT_EQ(strip->nameEdit->GetValue(), "Floor Tom");
    EXPECT_EQ(strip->levelSlider->GetValue(0), 150.0f);
    EXPECT_EQ(strip->imageSelector->GetImagePath().ToStdString(), record.imagePath);
    EXPECT_EQ(record.name, "Floor Tom");
}

TEST_F(TrackPanelTest, LevelSliderWritesTheTracksLevelAndBias) {
    trackPanel->AddTriggerTrack();
    auto* strip = static_cast<Trigger*>(Strip(1));
    GSlider* slider = strip->levelSlider;
    EXPECT_EQ(slider->GetMin(), 0.0f);
    EXPECT_EQ(slider->GetMax(), 200.0f);
    EXPECT_EQ(slider->GetValue(0), 100.0f) << "a new track's level";

    // Up arrow presses move the knob as a person would.
    slider->SetFocus();
    for (int step = 0; step < 3; ++step) {
        wxKeyEvent up(wxEVT_KEY_DOWN);
        up.m_keyCode = WXK_UP;
        up.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(up);
    }
    // Three steps up from the default of 100 give 103, and the bias is then 103 × 127 / 100 =
    // 130.81, rounded down to 130.
    EXPECT_EQ(store->tracks[1].level, 103);
    EXPECT_EQ(store->tracks[1].levelBias, 130);

    // A double click on the knob gives the default, 100.
    const GSliderThumb& knob = slider->Thumb(0);
    // The order down, up, down, double click, up is the order of events a real double click
    // delivers. The left button counts as held on both down events and on the double click.
    for (const wxEventType type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP}) {
        wxMouseEvent click(type);
        click.SetPosition(wxPoint(knob.x + knob.width / 2, knob.y + knob.height / 2));
        click.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK;
        click.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(click);
    }
    // The double click gives back the default level of 100 and its bias of 127.
    EXPECT_EQ(store->tracks[1].level, 100);
    EXPECT_EQ(store->tracks[1].levelBias, 127);
}

TEST_F(TrackPanelTest, DraggingAStripWithTheRealMouseLeavesEveryStripInPlace) {
    for (int i = 0; i < 3; ++i) trackPanel->AddTriggerTrack();
    // The name marks track 1's record, so the check at the end would show if the drag had moved
    // records between tracks.
    store->tracks[1].name = "one";
    Pump(100);
    wxUIActionSimulator mouse;
    // The press starts low on strip 1. Five steps of 40 pixels carry the mouse 200 pixels right,
    // over the third strip, which spans 164 to 246.
    const wxPoint start = Strip(1)->ClientToScreen(wxPoint(40, 490));
    mouse.MouseMove(start);
    Pump(50);
    mouse.MouseDown();
    Pump(50);
    for (int step = 1; step <= 5; ++step) {
        mouse.MouseMove(start + wxPoint(step * 40, 0));
        Pump(30);
    }
    mouse.MouseUp();
    Pump(100);

    for (int track = 1; track <= 3; ++track) {
        SCOPED_TRACE(track);
        // None of the strips has moved from its place or changed its number.
        EXPECT_EQ(Strip(track)->GetPosition(), wxPoint((track - 1) * 82, 0));
        EXPECT_EQ(Strip(track)->trackNumber, track);
    }
    EXPECT_EQ(store->tracks[1].name, "one");
    EXPECT_TRUE(Strip(1)->focused) << "a press selects the strip";
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(TrackPanelTest, MeterRisesOnAHitSentThroughTheEngineAndFallsBack) {
    trackPanel->AddTriggerTrack();
    TrackRecord& record = store->tracks[1];
    // Track 1 is set up to answer note 38 on MIDI port 0, at the default level and bias.
    record.inputId[0] = INPUT_ID_MIDI + 38;  // port 0, note 38
    record.level = 100;
    record.levelBias = 127;
    GMeter* meter = Strip(1)->meter;
    // The meter falls by the meter clock, which the test steps: what is seen
    // never depends on how long the machine took to show it.
    SteppedMeterClock meterClock;
    ASSERT_NE(meterClock.clock, nullptr);
    const auto fallFully = [&] {
        // The clock is stepped 10 ms at a time, at most 400 steps (4 seconds), stopping early once
        // the meter is still.
        for (int tick = 0; tick < 400 && meter->Animating(); ++tick) meterClock.Step(10);
    };
    // The strip's greeting level arrives as an event; then it falls.
    Pump(10000, [&] { return meter->Animating(); });
    fallFully();
    ASSERT_FALSE(meter->Animating());

    // The hit is sent from its own thread, as a device thread would send it. The join ensures the
    // level has been posted before the loop is pumped.
    std::thread device([] {
        // A MIDI note-on for note 38 at velocity 127.
        std::vector<unsigned char> hit{0x99, 38, 127};
        Process::Send(SIGNAL_MIDI, "Pads", 0, hit);
    });
    device.join();
    Pump(10000, [&] { return meter->Animating(); });
    ASSERT_TRUE(meter->Animating());
    EXPECT_EQ(meter->level, 100);
    const int standing = LitRows(*meter);
    // More than 200 rows must be lit at once, before the clock moves.
    EXPECT_GT(standing, 200) << "the bar stands at its full height";
    // One step of 100 ms must lower the bar without emptying it.
    meterClock.Step(100);
    const int fallen = LitRows(*meter);
    EXPECT_LT(fallen, standing) << "the bar falls with the clock";
    EXPECT_GT(fallen, 0);

    fallFully();
    EXPECT_FALSE(meter->Animating());
    EXPECT_EQ(LitRows(*meter), 0);
}

// The engine posts meter levels from device threads while the GUI deletes
// and adds strips: a strip must be out of the panel's table of strips before
// it is freed, and no level may reach a freed strip.
TEST_F(TrackPanelTest, StripsDeletedWhileTheEngineKeepsMeteringAreNeverReachedAfterwards) {
    for (int i = 0; i < 3; ++i) trackPanel->AddTriggerTrack();
    // All three tracks answer note 38, so every hit sends a level to every strip.
    for (int track = 1; track <= 3; ++track) store->tracks[track].inputId[0] = INPUT_ID_MIDI + 38;

    // What the strips' destroy handlers see; the test's last strips are freed
    // by the fixture after the test, when the handlers only pass the event on.
    struct Watch {
        // Cleared once the rounds are over, so the strips that the fixture frees after the test
        // are not counted.
        bool active = true;
        int stripsFreed = 0;
        bool tableStillHeldAStripBeingFreed = false;
        bool engineLockHeldWhileFreeing = false;
        // The drummer below holds the engine lock for every hit: before asking
        // whether the freeing holds it, the drummer is held outside it. A
        // drummer that cannot get there in a second is stuck behind the freeing.
        std::atomic<bool> pauseRequested{false}, drummerPaused{false};
        // Asks the drummer to park outside the lock and waits up to about a second for it, then
        // tries the lock once. It returns whether the lock could be taken at that moment, and
        // always lifts the pause request before returning.
        bool EngineLockFree() {
            pauseRequested = true;
            for (int wait = 0; wait < 1000 && !drummerPaused; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const bool free = Process::engineLock.try_lock();
            if (free) Process::engineLock.unlock();
            pauseRequested = false;
            return free;
        }
    };
    // The handlers bound below can run after the test body ends, so they share ownership of the
    // Watch to keep it alive.
    const auto seen = std::make_shared<Watch>();
    auto watch = [this, seen](TrackStrip* strip) {
        strip->Bind(wxEVT_DESTROY, [this, seen, strip](wxWindowDestroyEvent& event) {
            // Only the strip's own destroy event counts, not one passed up from a child window.
            if (seen->active && event.GetEventObject() == strip) {
                ++seen->stripsFreed;
                // Every slot of the panel's table is searched, since the strip's number may
                // already have changed.
                for (int t = 1; t <= TrackStore::MAX_TRACKS; ++t)
                    if (Strip(t) == strip) seen->tableStillHeldAStripBeingFreed = true;
                if (!seen->EngineLockFree()) seen->engineLockHeldWhileFreeing = true;
            }
            // Passes the event on, so the destroy handling that follows still runs.
            event.Skip();
        });
    };
    for (int track = 1; track <= 3; ++track) watch(Strip(track));

    std::atomic<bool> playing{true};
    std::thread drummer([&] {
        // Starts at the time the fixture set, and moves 50 ms past it with each hit.
        int64_t time = 1000;
        while (playing) {
            // While paused, the drummer holds no lock and sends nothing. It leaves the pause when
            // the request is lifted or the playing stops.
            if (seen->pauseRequested) {
                seen->drummerPaused = true;
                while (seen->pauseRequested && playing)
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                seen->drummerPaused = false;
                continue;
            }
            std::vector<unsigned char> hit{0x99, 38, 100};
            {
                // Each hit a little later than the last, past the retrigger mask.
                std::lock_guard<std::mutex> hold(Process::engineLock);
                time += 50;
                EngineClock::milliseconds = time;
            }
            Process::Send(SIGNAL_MIDI, "Pads", 0, hit);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int round = 0; round < 20; ++round) {
        // Odd rounds delete the first track and even rounds the last, so both ends are taken while
        // hits keep arriving. Each round adds one track back, which keeps the count at 3 and frees
        // 20 strips in all.
        store->DeleteTrack(round % 2 ? 1 : store->trackCount, false);
        Pump(10);
        trackPanel->AddTriggerTrack();
        // The new track answers note 38 too, and its strip is watched like the first ones.
        store->tracks[store->trackCount].inputId[0] = INPUT_ID_MIDI + 38;
        watch(Strip(store->trackCount));
        Pump(10);
    }
    playing = false;
    // The drummer stops before the last pump, so no level is still in flight when the table is
    // checked.
    drummer.join();
    Pump(100);

    // The last three strips are freed by the fixture after the test and must not be counted.
    seen->active = false;
    EXPECT_EQ(seen->stripsFreed, 20);
    EXPECT_FALSE(seen->tableStillHeldAStripBeingFreed);
    EXPECT_FALSE(seen->engineLockHeldWhileFreeing);
    ASSERT_EQ(store->trackCount, 3);
    for (int track = 1; track <= 3; ++track) {
        SCOPED_TRACE(track);
        ASSERT_NE(Strip(track), nullptr);
        EXPECT_EQ(Strip(track)->trackNumber, track);
        EXPECT_EQ(Strip(track)->GetPosition().x, (track - 1) * 82);
    }
    EXPECT_EQ(StripsShown().size(), 3u);
}

// At exit the program lets go of the store and then frees the track panel
// with its strips: a strip that still holds the focus switches the delete
// items off as it goes, while the panel it tells is still whole.
TEST_F(TrackPanelTest, AStripHoldingTheFocusWhenThePanelGoesSwitchesTheDeleteItemsOff) {
    trackPanel->AddTriggerTrack();
    trackPanel->AddMidiCCTrack();
    LeftClick(Strip(2));
    Pump(10000, [&] { return Strip(2)->focused; });
    ASSERT_TRUE(Strip(2)->focused);
    ASSERT_TRUE(mainMenuDelete);

    // Letting go of the store first, as the program does at exit.
    trackPanel->SetTrackStore(nullptr);
    EXPECT_EQ(Strip(2), nullptr) << "no strip is found by track once the store is gone";
    trackPanel->Destroy();
    // A null panel makes the fixture's TearDown skip handing the panel a store.
    trackPanel = nullptr;
    // The focused strip was freed with the panel and switched the main menu's delete item off as
    // it went.
    EXPECT_FALSE(mainMenuDelete);
}

TEST_F(TrackPanelTest, StripPictureFileInTheDataFolderReplacesTheBuiltInPictureOfLaterStrips) {
    trackPanel->AddTriggerTrack();
    // The folder is made inside the test's own working folder, so the file can affect no other
    // test.
    wxFileName::Mkdir("Data", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxImage red(85, 510);
    red.SetRGB(wxRect(0, 0, 85, 510), 255, 0, 0);
    ASSERT_TRUE(red.SaveFile("Data/track.bmp", wxBITMAP_TYPE_BMP));
    trackPanel->AddMidiCCTrack();
    // The file is there only while the MidiCC strip is built: strip 1 was built before it and
    // keeps the built-in picture.
    wxRemoveFile("Data/track.bmp");

    const wxImage before = Strip(1)->background.ConvertToImage();
    const wxImage after = Strip(2)->background.ConvertToImage();
    // The red file's pixel must show through on the later strip only, sampled at (40, 300) on both
    // strips.
    EXPECT_NE(before.GetRed(40, 300), 255);
    EXPECT_EQ(after.GetRed(40, 300), 255);
    EXPECT_EQ(after.GetGreen(40, 300), 0);
    EXPECT_EQ(Strip(2)->focusedBackground.GetWidth(), 85) << "the focused picture stays built in";
}

}  // namespace
}  // namespace TracksTest
