// The program with its menu bar, tray and main data file: each menu command
// reaches the main panel, the window modes, minimising with or without a
// tray, the version notes after a version change, and "KOV.dat" read at
// start and written at shutdown with its messages.

#include "GuiTestApp.h"
#include "OwnStart.h"

#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "dialogs/AudioDialog.h"
#include "dialogs/JoystickDialog.h"
#include "dialogs/MenuPanel.h"
#include "dialogs/MidiDialog.h"
#include "dialogs/NotesDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/PianoDialog.h"
#include "dialogs/StatusDialog.h"
#include "dialogs/TrayIcon.h"
#include "dialogs/WizardDlg.h"
#include "devices/Joystick.h"
#include "devices/JoystickDevices.h"
#include "engine/TrackStore.h"
#include "net/AboutDialog.h"
#include "playback/gui/DebugDialog.h"
#include "playback/gui/SequencerDialog.h"
#include "playback/player/KvmPlayerDialog.h"
#include "storage/MainDataFile.h"
#include "widgets/ModalService.h"

#include "../devices/GameDeviceFakeFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "tests/support/ShownPlace.h"

namespace {

using GuiTest::Panel;
using GuiTest::TheProgram;

// Throws rather than returning null, so a panel without a MenuPanel fails the test with a message.
MenuPanel& Menus() {
    auto* menus = dynamic_cast<MenuPanel*>(Panel().menuPanel);
    if (!menus) throw std::runtime_error("the main panel has no menu bar");
    return *menus;
}

// The exact bytes MainDataBytes gives for a record at a version, as a string that can be compared
// with FileBytes.
std::string Image(const MainDataRecord& record, const std::string& version) {
    const std::vector<uint8_t> bytes = MainDataBytes(record, version);
    return {bytes.begin(), bytes.end()};
}

// Reads the whole file as bytes; a missing file gives an empty string, which the damaged-file
// cases expect when no backup should exist.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Relies on a start with no data file in the test's folder: the notes show with their box ticked,
// and the file written at start reads back at version "0.521" with an 800 x 580 frame.
TEST(MenusAndDataFile, MenuBarIsTheProgramsAndTheFirstStartShowsTheNotesAndWritesTheFile) {
    EXPECT_EQ(Menus().GetName(), "manuPanel");
    auto* notes = dynamic_cast<NotesDialog*>(TheProgram().notesDialog);
    ASSERT_NE(notes, nullptr) << "no data file: the notes are due";
    EXPECT_TRUE(notes->IsShown());
    EXPECT_TRUE(notes->showOnStartup->GetValue());

    MainDataRecord record;
    ASSERT_EQ(ReadMainDataFile("KOV.dat", "0.521", record).status, MainDataStatus::Read);
    EXPECT_EQ(record.frameWidth, 800);
    EXPECT_EQ(record.frameHeight, 580);
}

// Destroys a dialog the program built on first use; the program builds it
// again on the next use.
template <class Dialog>
void Forget(Dialog*& dialog) {
    // Destroy leaves the actual deletion to later idle time, so callers pump events afterwards;
    // the null pointer makes the program build the dialog again.
    if (dialog) dialog->Destroy();
    dialog = nullptr;
}

TEST(MenusAndDataFile, EveryDialogCommandOpensItsDialogOnceAndThenOnlyShowsIt) {
    std::map<std::string, int> made;
    Builders& builders = TheProgram().builders;
    // The builders are swapped for counting ones below and restored from this copy once the rounds
    // are done.
    const Builders saved = builders;
    // The dialogs built here go with this case, however it ends: the cases
    // after it build their own.
    struct DialogsGo {
        // Runs on every way out of the case, including a failed assertion, so each dialog built
        // here is destroyed before the next case.
        ~DialogsGo() {
            Program& program = TheProgram();
            Forget(program.audioDialog);
            Forget(program.midiDialog);
            Forget(program.joystickDialog);
            Forget(program.pianoDialog);
            Forget(program.sequencerDialog);
            Forget(program.playerDialog);
            Forget(program.optionsDialog);
            Forget(program.debugDialog);
            Forget(program.aboutDialog);
            Forget(program.wizardDialog);
            GuiTest::Pump(50);
        }
    };
    // Checked before the guard exists, so a leftover window from another case is reported and not
    // destroyed by this case.
    ASSERT_EQ(TheProgram().playerDialog, nullptr) << "a window of another case is still there";
    const DialogsGo dialogsGo;
    // The program's own dialogs, counted.
    GuiTest::CountBuilds(builders.audioDialog, [&made] { ++made["audio"]; });
    GuiTest::CountBuilds(builders.midiDialog, [&made] { ++made["midi"]; });
    GuiTest::CountBuilds(builders.optionsDialog, [&made] { ++made["options"]; });
    GuiTest::CountBuilds(builders.wizardDialog, [&made] { ++made["wizard"]; });
    GuiTest::CountBuilds(builders.joystickDialog, [&made] { ++made["game"]; });
    GuiTest::CountBuilds(builders.pianoDialog, [&made] { ++made["piano"]; });
    GuiTest::CountBuilds(builders.sequencerDialog, [&made] { ++made["sequencer"]; });
    GuiTest::CountBuilds(builders.playerDialog, [&made] { ++made["player"]; });
    GuiTest::CountBuilds(builders.debugDialog, [&made] { ++made["debug"]; });
    GuiTest::CountBuilds(builders.aboutDialog, [&made] { ++made["about"]; });
    const std::pair<int, const char*> openers[] = {
        {MenuPanel::ID_AUDIO_DEVICES, "audio"}, {MenuPanel::ID_MIDI_DEVICES, "midi"},
        {MenuPanel::ID_GAME_DEVICES, "game"},   {MenuPanel::ID_PIANO, "piano"},
        {MenuPanel::ID_SEQUENCER, "sequencer"}, {MenuPanel::ID_PLAYER, "player"},
        {MenuPanel::ID_OPTIONS, "options"},     {MenuPanel::ID_DEBUG, "debug"},
        {MenuPanel::ID_ABOUT, "about"},         {MenuPanel::ID_SETUP_WIZARD, "wizard"},
    };
    // The first round builds each dialog and the second may only show it again. For example,
    // made["audio"] is 1 after round 0 and must still be 1 after round 1.
    for (int round = 0; round < 2; ++round)
        for (const auto& [id, name] : openers) {
            SCOPED_TRACE(name);
            Menus().RunCommand(id);
            EXPECT_EQ(made[name], 1);
        }
    // Only the counting builders are undone; the dialogs stay open until DialogsGo destroys them,
    // so the audio dialog is still shown.
    builders = saved;
    ASSERT_NE(TheProgram().audioDialog, nullptr);
    EXPECT_TRUE(TheProgram().audioDialog->IsShown());
}

TEST(MenusAndDataFile, TrackCommandsReachTheLiveStore) {
    TrackStore& store = *TheProgram().trackStore;
    const int before = store.trackCount;
    Menus().RunCommand(MenuPanel::ID_ADD_TRIGGER);
    Menus().RunCommand(MenuPanel::ID_ADD_MIDI_CC);
    ASSERT_EQ(store.trackCount, before + 2);
    // The two new tracks sit at before + 1 and before + 2, so the store's indices run from 1 up to
    // trackCount.
    EXPECT_EQ(store.tracks[before + 1].type, TRACK_TRIGGER);
    EXPECT_EQ(store.tracks[before + 2].type, 2);

    // Deleting asks first; the test's answer (No) keeps the track.
    store.selectedTrack = before + 2;
    // Each question the program asks adds one modal request; the tests answer No, so the track
    // count stays the same.
    const size_t asked = GuiTest::ModalRequests().size();
    Menus().RunCommand(MenuPanel::ID_DELETE_TRACK);
    EXPECT_EQ(GuiTest::ModalRequests().size(), asked + 1);
    EXPECT_EQ(store.trackCount, before + 2);
}

TEST(MenusAndDataFile, FullScreenAndWindowModeEachTakeEffectOnce) {
    MainFrame& frame = GuiTest::Frame();
    // The window is already windowed, so this command must change nothing.
    Menus().RunCommand(MenuPanel::ID_WINDOW_MODE);  // windowed already: nothing
    GuiTest::Pump(200);
    EXPECT_FALSE(frame.IsFullScreen());
    // A second full-screen command in a row must leave the window full screen rather than switch
    // back.
    for (int i = 0; i < 2; ++i) {
        Menus().RunCommand(MenuPanel::ID_FULL_SCREEN);
        GuiTest::Pump(300);
        EXPECT_TRUE(frame.IsFullScreen());
    }
    Menus().RunCommand(MenuPanel::ID_WINDOW_MODE);
    GuiTest::Pump(300);
    EXPECT_FALSE(frame.IsFullScreen());
    EXPECT_TRUE(frame.IsShown());
}

TEST(MenusAndDataFile, MinimiseGoesToTheTrayOrTheTaskBarAndComesBackCentred) {
    MainFrame& frame = GuiTest::Frame();
    Menus().RunCommand(MenuPanel::ID_MINIMIZE_TO_TRAY);
    // Waits up to 500 ms for the frame to be either hidden or iconised, whichever the desktop
    // allows.
    GuiTest::Pump(500, [&frame] { return !frame.IsShown() || frame.IsIconized(); });
    // Without a tray the window is never hidden: it stays reachable from the
    // task bar (a display without a window manager cannot show it iconised).
    EXPECT_EQ(frame.IsShown(), !TrayIcon::TrayAvailable());

    // The frame is expected to come back from the tray or task bar and be shown again; the wait
    // allows up to 10 s for the window manager.
    Panel().CenterOnScreen();
    GuiTest::Pump(10000, [&frame] { return frame.IsShown() && !frame.IsIconized(); });
    EXPECT_TRUE(frame.IsShown());
    EXPECT_FALSE(frame.IsIconized());
    GuiTest::Pump(300);
    EXPECT_TRUE(GuiTest::IsCentredOnScreen(frame));
}

TEST(MenusAndDataFile, NotesComeAfterAVersionChangeAndNotAgainOnceUnticked) {
    // The same record is used under two file versions. At 0.521 nothing shows and no modal request
    // is made; at 0.520 the notes show although the record has them off.
    const MainDataRecord off = NotesOff();
    {
        SCOPED_TRACE("this version, notes off");
        OwnStart start(&off);
        EXPECT_EQ(start.program().notesDialog, nullptr);
        EXPECT_TRUE(start.NewRequests().empty());
    }
    {
        SCOPED_TRACE("an older version, notes off: shown once, then unticked");
        OwnStart start(&off, "0.520");
        auto* notes = dynamic_cast<NotesDialog*>(start.program().notesDialog);
        ASSERT_NE(notes, nullptr);
        EXPECT_TRUE(notes->IsShown());
        EXPECT_TRUE(notes->showOnStartup->GetValue());
        // SetValue sends no event, so the checkbox event is built and sent by hand with value 0
        // for the dialog's handler to see.
        notes->showOnStartup->SetValue(false);
        wxCommandEvent click(wxEVT_CHECKBOX, NotesDialog::ID_SHOW_ON_STARTUP);
        click.SetInt(0);
        notes->showOnStartup->ProcessWindowEvent(click);
        start.Close();  // writes the file of this version with the box's choice
    }
    // The shutdown write of the run above stored the unticked box as showVersionNotes 0.
    MainDataRecord written;
    ASSERT_EQ(ReadMainDataFile("KOV.dat", "0.521", written).status, MainDataStatus::Read);
    EXPECT_EQ(written.showVersionNotes, 0);
    {
        SCOPED_TRACE("next start of the same version");
        // A frame built here stands for the next start. It is destroyed and events are pumped
        // before the engine is handed back to the shared program.
        MainFrame* frame = new MainFrame(nullptr, "Korvadin", "0.521", GuiTest::ProgramParts());
        EXPECT_EQ(frame->program->notesDialog, nullptr);
        frame->Destroy();
        GuiTest::Pump(300);
        GuiTest::GiveEngineBackToProgram();
    }
}

TEST(MenusAndDataFile, StartAppliesTheFileAndShutdownWritesItBackUnchanged) {
    MainDataRecord record = NotesOff();
    // These values differ from those of a first start, so an unchanged file after Close shows each
    // one was read and then written back.
    record.frameWidth = 700, record.frameHeight = 500;
    record.mouseSensitivity = 33;
    record.midiThru = 1;
    record.retriggerThreshold = 99;
    record.midiInputChannels[3] = 0;
    record.joyMax = {1000, 2000, 3000, 4000, 5000, 6000};  // no game device: kept as read
    record.samplesFolder = "/drums/Samples";               // the library's, though missing
    record.startupFolder = "/drums/Kits";                  // folder without file: no kit
    OwnStart start(&record);
    TrackStore& store = *start.program().trackStore;
    EXPECT_EQ(store.mouseSensitivity, 33);
    EXPECT_TRUE(store.midiThru);
    EXPECT_EQ(store.retriggerThreshold, 99);
    EXPECT_FALSE(store.midiInputChannels[3]);
    // Channel 3 was switched off in the record, while channel 16 keeps its on state.
    EXPECT_TRUE(store.midiInputChannels[16]);
    EXPECT_EQ(start.frame->GetSize(), wxSize(700, 500));
    // The file as written at start. Comparing it after Close, and with the record's own image,
    // shows that both writes kept every value.
    const std::string before = FileBytes("KOV.dat");
    start.Close();
    EXPECT_EQ(FileBytes("KOV.dat"), before);
    EXPECT_EQ(FileBytes("KOV.dat"), Image(record, "0.521"));
}

TEST(MenusAndDataFile, TheFilesGameDeviceIsOpenedAtStartAndWrittenBackUnchanged) {
    GameDeviceFakeFolder devices;
    devices.Plug(0, "Pad", {0, 1, 2}, 4);
    ::setenv("KORVADIN_JOYSTICK_DIR", devices.Folder().c_str(), 1);
    MainDataRecord record = NotesOff();
    record.gameDevices = {"Pad"};
    record.joystickPollSpeed = 20;
    record.joyMax = {1000, 2000, 3000, 4000, 5000, 6000};
    {
        OwnStart start(&record);
        auto* joystick = dynamic_cast<JoystickDevices*>(start.program().joystick);
        ASSERT_NE(joystick, nullptr);
        // The device is opened by the name stored in the file, and the poll speed and the first
        // and last joyMax values are applied.
        EXPECT_EQ(joystick->GetOpenNames(), std::vector<std::string>{"Pad"});
        EXPECT_EQ(joystick->joystickPollSpeed, 20);
        EXPECT_EQ(joystick->GetJoyMaxX(), 1000);
        EXPECT_EQ(joystick->GetJoyMaxV(), 6000);
        start.Close();
    }
    ::unsetenv("KORVADIN_JOYSTICK_DIR");
    EXPECT_EQ(FileBytes("KOV.dat"), Image(record, "0.521"));
}

// The status log takes its place, size, shown state and "Log To File" from
// the file and gives back what it holds; what it cannot take (no size, a
// place off every screen) stays as it was and is written back as it was read.
TEST(MenusAndDataFile, TheStatusLogTakesItsStateFromTheFileAndWritesItBack) {
    struct Case {
        const char* name;
        int x, y, width, height;
        bool shown, logToFile;
        bool placed;  // the window went to (x, y)
        wxSize size;  // the size the window has afterwards
    };
    // The size the log is created with, kept whenever the file's width and height are zero.
    const wxSize created(StatusDialog::WIDTH, StatusDialog::HEIGHT);
    // In the last case the window does not take the position because it lies off every screen, yet
    // it still ends up on some display, as the check below requires.
    const Case cases[] = {
        {"shown, logging", 50, 60, 420, 500, true, true, true, {420, 500}},
        {"hidden with zero sizes", 0, 0, 0, 0, false, false, true, created},
        {"shown with zero sizes", 30, 40, 0, 0, true, false, true, created},
        {"off every screen", 5000, 5000, 420, 500, false, true, false, {420, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainDataRecord record = NotesOff();
        record.statusX = c.x, record.statusY = c.y;
        record.statusWidth = c.width, record.statusHeight = c.height;
        record.statusShown = c.shown;
        record.logToFile = c.logToFile;
        OwnStart start(&record);
        auto* log = dynamic_cast<StatusDialog*>(start.program().statusDialog);
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->IsShown(), c.shown);
        EXPECT_EQ(log->IsLoggingToFile(), c.logToFile);
        EXPECT_EQ(static_cast<wxCheckBox*>(log->FindWindow(LogWindow::ID_LOG_TO_FILE))->GetValue(),
                  c.logToFile);
        EXPECT_EQ(log->GetSize(), c.size);
        EXPECT_EQ(log->GetPosition() == wxPoint(c.x, c.y), c.placed);
        EXPECT_NE(wxDisplay::GetFromPoint(log->GetPosition()), wxNOT_FOUND);
        start.Close();
        // Even where the window did not take a value, the file written at shutdown matches the
        // record's image byte for byte.
        EXPECT_EQ(FileBytes("KOV.dat"), Image(record, "0.521"));
    }
}

TEST(MenusAndDataFile, TheStatusLogsPlaceAndLoggingChangedDuringTheRunAreWritten) {
    MainDataRecord record = NotesOff();
    record.statusX = 50, record.statusY = 60;
    record.statusWidth = 420, record.statusHeight = 500;
    OwnStart start(&record);
    auto* log = dynamic_cast<StatusDialog*>(start.program().statusDialog);
    ASSERT_NE(log, nullptr);
    log->Show();
    // The user moves and sizes the window once it is on the screen.
    ASSERT_TRUE(program_windows::WaitUntilPlaced(*log));
    log->SetSize(wxRect(100, 120, 450, 520));
    log->SetLogToFile(true);
    // Waits up to 10 s until the log's remembered position is the new place, before Close writes
    // the file.
    GuiTest::Pump(10000, [log] { return log->RememberedPosition() == wxPoint(100, 120); });
    start.Close();
    MainDataRecord written;
    ASSERT_EQ(ReadMainDataFile("KOV.dat", "0.521", written).status, MainDataStatus::Read);
    EXPECT_EQ(wxPoint(written.statusX, written.statusY), wxPoint(100, 120));
    EXPECT_EQ(wxSize(written.statusWidth, written.statusHeight), wxSize(450, 520));
    EXPECT_EQ(written.statusShown, 1);
    EXPECT_EQ(written.logToFile, 1);
}

TEST(MenusAndDataFile, DamagedOrForeignFilesGiveTheirMessageOnTopAndAreReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
        bool keepsCopy;
    };
    const std::string good = Image(NotesOff(), "0.521");
    // In order: an empty file; a file of a newer version, which is kept as a backup; the good
    // image cut in half; and a prefix of the good image followed by a large count. Each gives its
    // own message.
    const Case cases[] = {
        {"blank", "", "The main Data file is blank.. Re-creating data file.", false},
        {"newer version", Image(NotesOff(), "0.600"),
         "The main Data file is out of date.. Re-creating data file.", true},
        {"cut short", good.substr(0, good.size() / 2), "The main Data file is of incorrect size",
         false},
        {"huge count", good.substr(0, 13 + 2 + 32 + 2 + 12) + std::string("\xff\xff\xff\x7f", 4),
         "The main Data file is of incorrect size", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A backup left by an earlier case would be mistaken for one made by this start.
        std::remove("KOV.dat.bak");
        { std::ofstream("KOV.dat", std::ios::binary) << c.bytes; }
        const size_t before = GuiTest::ModalRequests().size();
        MainFrame* frame = new MainFrame(nullptr, "Korvadin", "0.521", GuiTest::ProgramParts());
        GuiTest::Pump(100);
        // Only the requests made during this start are compared: there must be exactly one, with
        // an empty caption and on top.
        const std::vector<ModalRequest> requests(
            GuiTest::ModalRequests().begin() + static_cast<long>(before),
            GuiTest::ModalRequests().end());
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].message, c.message);
        EXPECT_EQ(requests[0].caption, "");
        EXPECT_TRUE(requests[0].style & wxSTAY_ON_TOP);
        // FileBytes gives an empty string for a missing file, so the cases that keep no copy
        // expect no backup at all.
        EXPECT_EQ(FileBytes("KOV.dat.bak"), c.keepsCopy ? c.bytes : "");
        // The write right after the read replaced it with a whole file.
        MainDataRecord record;
        // The start rewrote the damaged file, so it now reads back at this version.
        EXPECT_EQ(ReadMainDataFile("KOV.dat", "0.521", record).status, MainDataStatus::Read);
        frame->Destroy();
        GuiTest::Pump(300);
        GuiTest::GiveEngineBackToProgram();
    }
}

}  // namespace

namespace {

// The Tools menu of the running program, worked by the keyboard as a
// person would, opens the program's own options window on its first page.
TEST(MenusAndDataFile, TheToolsMenuOpensTheOptionsWindow) {
    // Hides the notes, which the first start may have left open, before the menu is worked.
    if (auto* notes = TheProgram().notesDialog) notes->Hide();
    GuiTest::Pump(300);
    // "Options" is the sixth item of the Tools menu.
    wxTimer picker;
    // ProcessWindowEvent below returns only once the menu closes, so the keys come from this timer
    // while the menu is open: six presses of Down and then Return.
    picker.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        wxUIActionSimulator keys;
        for (int item = 0; item < 6; ++item) keys.Char(WXK_DOWN);
        keys.Char(WXK_RETURN);
    });
    picker.StartOnce(500);
    GButtonEvent click(wxEVT_GBUTTON, MenuPanel::TOOLS_BUTTON);
    click.SetEventObject(Menus().toolsButton);
    Menus().toolsButton->ProcessWindowEvent(click);  // returns once the menu is closed
    GuiTest::Pump(2000, [] { return TheProgram().optionsDialog && TheProgram().optionsDialog->IsShown(); });
    OptionsDialog* options = TheProgram().optionsDialog;
    ASSERT_NE(options, nullptr) << "the menu did not reach the options window";
    EXPECT_TRUE(options->IsShown());
    EXPECT_EQ(options->GetTitle(), "Options");
    // The options window opens on its "gui" page.
    EXPECT_EQ(options->CurrentPage(), "gui");
    options->Close();  // the close box: Cancel
    GuiTest::Pump(100);
    EXPECT_FALSE(options->IsShown());
}

// Leaves a picture of the main window with its Tools menu open for a person
// to look at; Escape closes the menu again.
TEST(MenusAndDataFile, ScreenshotWithAMenuOpenIsSaved) {
    if (auto* notes = TheProgram().notesDialog) notes->Hide();
    // Waits for the splash time plus 500 ms, so the splash is gone before the picture is taken.
    GuiTest::Pump(MyApp::SPLASH_MS + 500);
    const std::string shot = std::string(KORVADIN_SCREENSHOT_DIR) + "/korvadin-menu-open.png";
    std::remove(shot.c_str());
    const wxRect rect = GuiTest::Frame().GetScreenRect();
    // Crop geometry in the WxH+X+Y form that import takes; for example, an 800 x 580 frame at
    // (100, 50) gives 800x580+100+50.
    const std::string crop = std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" +
                             std::to_string(rect.x) + "+" + std::to_string(rect.y);
    int taken = -1;
    wxTimer shooter;
    // The picture is taken while the menu is open, then Escape closes the menu so
    // ProcessWindowEvent can return.
    shooter.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        taken = std::system(("import -window root -crop " + crop + " '" + shot + "'").c_str());
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    shooter.StartOnce(700);
    GButtonEvent click(wxEVT_GBUTTON, MenuPanel::TOOLS_BUTTON);
    click.SetEventObject(Menus().toolsButton);
    Menus().toolsButton->ProcessWindowEvent(click);  // returns once the menu is closed
    // taken stays -1 until the timer has run; system returns 0 when import succeeded.
    GuiTest::Pump(10000, [&taken] { return taken != -1; });
    EXPECT_EQ(taken, 0);
    EXPECT_TRUE(wxFileExists(shot));
}

}  // namespace
