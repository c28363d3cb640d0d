// Parts of the running program met where a drummer meets them: the sample
// library at start and through the Options window, the manual from the Help
// menu, the windows live mode builds ahead, the set-up wizard's menu command
// and the game devices in the system report.

#include "GuiTestApp.h"
#include "OwnStart.h"

#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "devices/Joystick.h"
#include "devices/AudioDevices.h"
#include "devices/JoystickDevices.h"
#include "dialogs/MenuPanel.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/PianoDialog.h"
#include "dialogs/WizardDlg.h"
#include "engine/ExecutableFolder.h"
#include "engine/TrackStore.h"
#include "net/SystemReport.h"
#include "playback/SampleLibrary.h"
#include "storage/MainDataFile.h"
#include "widgets/GButton.h"
#include "widgets/ModalService.h"

#include "../devices/GameDeviceFakeFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sample set: its folder (made with its parents) and its description.
void MakeSampleSet(const std::string& folder, const std::string& description) {
    // The shell's `mkdir -p` makes any missing parents; the single quotes keep paths with spaces,
    // such as "Drum Samples", as one argument.
    std::system(("mkdir -p '" + folder + "'").c_str());
    std::ofstream(folder + "/Sample.txt", std::ios::binary) << description;
}

// Turns a wxArrayString into UTF-8 std::strings so the checks can compare and print it against
// plain string vectors.
std::vector<std::string> Texts(const wxArrayString& list) {
    std::vector<std::string> texts;
    for (const wxString& text : list) texts.push_back(text.utf8_string());
    return texts;
}

// Reads the "KOV.dat" in the working folder, the one OwnStart writes when it closes; the record is
// returned even when the status check fails.
MainDataRecord ReadDataFile() {
    MainDataRecord record;
    EXPECT_EQ(ReadMainDataFile("KOV.dat", "0.521", record).status, MainDataStatus::Read);
    return record;
}

MenuPanel& MenusOf(OwnStart& start) {
    return *dynamic_cast<MenuPanel*>(start.panel().menuPanel);
}

// A press of a picture button, as the mouse gives it.
void Press(wxWindow& window, int id) {
    // A picture button is pressed by sending it a left-button down and then a left-button up, in
    // that order, through its own event handler.
    auto* button = dynamic_cast<GButton*>(window.FindWindow(id));
    ASSERT_NE(button, nullptr) << "no button " << id;
    wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
    down.SetEventObject(button);
    up.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(down);
    button->GetEventHandler()->ProcessEvent(up);
}

// ---- The sample library ----

// Without a data file the library looks in "Samples" beside the program,
// finds the sets there, and the folder goes into the new "KOV.dat".
TEST(ProgramParts, AFirstStartFindsTheSampleSetsBesideTheProgram) {
    // Looks in the real "Samples" folder beside the program; `made` records whether the test
    // creates that folder, so the cleanup at the end removes the whole folder only when it did not
    // exist before, and otherwise only the test's own set.
    const std::string samples = ExecutableFolder() + "/Samples";
    const bool made = !wxDirExists(samples);
    // The process id in the set's name keeps this set apart from the drummer's own sets and from
    // other runs of the test.
    const std::string set = samples + "/kv-test-" + std::to_string(::getpid());
    // Only the description's first line becomes the set's name: "Kick 1\r\nrecorded dry\n" is
    // expected below as "Kick 1".
    MakeSampleSet(set + "/Kick", "Kick 1\r\nrecorded dry\n");
    // A folder with no "Sample.txt" must not appear among the found sets.
    std::system(("mkdir -p '" + set + "/Snare'").c_str());  // no description: no set
    {
        // A null record removes "KOV.dat" and writes none, so this is a first start; leaving the
        // block closes the window, which writes the data file read just after it.
        OwnStart start(nullptr);
        SampleLibrary* library = start.program().sampleLibrary.get();
        ASSERT_NE(library, nullptr);
        EXPECT_EQ(library->folder, wxString::FromUTF8(samples));
        const std::vector<std::string> found = Texts(library->GetSampleFolders());
        EXPECT_NE(std::find(found.begin(), found.end(), set + "/Kick"), found.end());
        EXPECT_EQ(std::find(found.begin(), found.end(), set + "/Snare"), found.end());
        const std::vector<std::string> names = Texts(library->GetSampleNames());
        EXPECT_NE(std::find(names.begin(), names.end(), "Kick 1"), names.end());
    }
    EXPECT_EQ(ReadDataFile().samplesFolder, samples);
    std::system(("rm -rf '" + (made ? samples : set) + "'").c_str());
}

// The folder the data file keeps is the library's at start; a folder chosen
// in the Options window is scanned at once, written to "KOV.dat" at the end
// and is the library's folder at the next start.
TEST(ProgramParts, AFolderChosenInOptionsIsKeptAndUsedAtTheNextStart) {
    // The working folder is where OwnStart reads and writes "KOV.dat", so the sample sets made
    // here live beside it.
    const std::string here = GuiTest::WorkingFolder();
    const std::string first = here + "/Drum Samples", chosen = here + "/Other Samples";
    MakeSampleSet(first + "/Snare", "Snare 1");
    MakeSampleSet(chosen + "/Toms/Floor", "Floor Tom\n");
    // A set inside another set is still its own set: both "Floor" and "Floor/Rim" are expected
    // after the folder is chosen.
    MakeSampleSet(chosen + "/Toms/Floor/Rim", "Floor Tom Rim\n");  // a set inside a set
    // NotesOff keeps the splash screen and the version notes from coming up at start.
    MainDataRecord record = NotesOff();
    record.samplesFolder = first;
    {
        OwnStart start(&record);
        SampleLibrary& library = *start.program().sampleLibrary;
        EXPECT_EQ(library.folder, wxString::FromUTF8(first));
        library.GetSampleFolders();
        EXPECT_EQ(Texts(library.GetSampleNames()), std::vector<std::string>{"Snare 1"});

        MenusOf(start).RunCommand(MenuPanel::ID_OPTIONS);
        auto* options = start.program().optionsDialog;
        ASSERT_NE(options, nullptr);
        auto* shown = static_cast<wxTextCtrl*>(options->FindWindow(OptionsDialog::ID_SAMPLES_FOLDER));
        EXPECT_EQ(shown->GetValue(), wxString::FromUTF8(first));
        // The answer the folder chooser gets: OK, with the other folder as the one picked.
        ModalAnswer answer;
        answer.code = wxID_OK;
        answer.directory = wxString::FromUTF8(chosen);
        {
            // Inside this block the chooser's request gets `answer` and is recorded for the checks
            // below.
            ScopedModalAnswerer chooser(answer);
            Press(*options, OptionsDialog::ID_SAMPLES_BROWSE);
            ASSERT_EQ(chooser.Requests().size(), 1u);
            EXPECT_EQ(chooser.Requests()[0].message, "Choose the sample folder");
            // The chooser opens on the folder the library uses at that moment.
            EXPECT_EQ(chooser.Requests()[0].defaultDir, wxString::FromUTF8(first));
        }
        EXPECT_EQ(shown->GetValue(), wxString::FromUTF8(chosen));
        EXPECT_EQ(Texts(library.GetSampleFolders()),
                  (std::vector<std::string>{chosen + "/Toms/Floor", chosen + "/Toms/Floor/Rim"}));
        EXPECT_EQ(Texts(library.GetSampleNames()),
                  (std::vector<std::string>{"Floor Tom", "Floor Tom Rim"}));
        // OK closes the Options window; leaving the block then closes the main window, which
        // writes the chosen folder into "KOV.dat".
        Press(*options, OptionsDialog::ID_OK);
    }
    const MainDataRecord written = ReadDataFile();
    EXPECT_EQ(written.samplesFolder, chosen);
    // A second start, on the data file the first one wrote.
    OwnStart next(&written);
    SampleLibrary& library = *next.program().sampleLibrary;
    EXPECT_EQ(library.folder, wxString::FromUTF8(chosen));
    // Two sets: "Toms/Floor" and the set inside it.
    EXPECT_EQ(library.GetSampleFolders().size(), 2u);
}

// ---- Help > Manual ----

TEST(ProgramParts, HelpManualOpensTheManualBesideTheProgram) {
    // Runs on the shared program, not on an OwnStart: its browser builder is swapped for one that
    // records the address, and the original is put back straight after the command so later tests
    // open pages as before.
    std::vector<wxString> opened;
    Builders& builders = GuiTest::TheProgram().builders;
    const auto browser = builders.openInBrowser;
    builders.openInBrowser = [&opened](const wxString& url) {
        opened.push_back(url);
        return true;
    };
    auto* menus = dynamic_cast<MenuPanel*>(GuiTest::Panel().menuPanel);
    ASSERT_NE(menus, nullptr);
    menus->RunCommand(MenuPanel::ID_MANUAL);
    builders.openInBrowser = browser;

    ASSERT_EQ(opened.size(), 1u);
    // The address is turned back into a file path so that the file itself can be checked and read.
    const wxFileName page = wxFileName::URLToFileName(opened[0]);
    EXPECT_EQ(page.GetFullPath(), wxString::FromUTF8(ExecutableFolder() + "/Manual/manual.html"));
    ASSERT_TRUE(page.FileExists()) << opened[0];
    const std::string html = FileText(page.GetFullPath().utf8_string());
    EXPECT_NE(html.find("<title>Korvadin 0.521 Manual</title>"), std::string::npos);
    // It speaks of this program: its menus, its files, its sample sets.
    for (const char* text : {"<h2 id=\"s3\">Menus</h2>", "Delete Selected Track", "KOV.dat",
                             "Sample.txt", "</html>"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(html.find(text), std::string::npos);
    }
}

// ---- Live mode ----

TEST(ProgramParts, LiveModeBuildsTheOptionsAndPianoWindowsAheadHidden) {
    // Both values run on fresh starts; `continue` still leaves the loop body, so that start's
    // window is closed before the next one opens.
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live ? "live mode" : "not live");
        MainDataRecord record = NotesOff();
        record.liveMode = live;
        OwnStart start(&record);
        Program& program = start.program();
        auto* options = program.optionsDialog;
        auto* piano = program.pianoDialog;
        if (!live) {
            EXPECT_EQ(options, nullptr);
            EXPECT_EQ(piano, nullptr);
            continue;
        }
        ASSERT_NE(options, nullptr);
        ASSERT_NE(piano, nullptr);
        EXPECT_FALSE(options->IsShown());
        EXPECT_FALSE(piano->IsShown());
        // Built ahead, the piano keeps its selector hidden as well, until the menu shows the
        // piano.
        EXPECT_FALSE(piano->selector->IsShown());
        // The menu shows the windows built ahead.
        MenusOf(start).RunCommand(MenuPanel::ID_OPTIONS);
        MenusOf(start).RunCommand(MenuPanel::ID_PIANO);
        // The same pointers as before: the menu shows the windows built ahead and builds no new
        // ones.
        EXPECT_EQ(program.optionsDialog, options);
        EXPECT_EQ(program.pianoDialog, piano);
        EXPECT_TRUE(options->IsShown());
        EXPECT_TRUE(piano->IsShown());
        EXPECT_TRUE(piano->selector->IsShown());
    }
}

TEST(ProgramParts, SwitchingLiveModeOnInOptionsBuildsThePianoAhead) {
    const MainDataRecord record = NotesOff();
    OwnStart start(&record);
    MenusOf(start).RunCommand(MenuPanel::ID_OPTIONS);
    auto* options = start.program().optionsDialog;
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(start.program().pianoDialog, nullptr);
    auto* box = static_cast<wxCheckBox*>(options->FindWindow(OptionsDialog::ID_LIVE_MODE));
    // Setting the value by code sends no checkbox event in wxWidgets, so the click event is built
    // and sent by hand, with 1 as the ticked state.
    box->SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, OptionsDialog::ID_LIVE_MODE);
    click.SetEventObject(box);
    click.SetInt(1);
    box->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(start.program().trackStore->liveMode);
    auto* piano = start.program().pianoDialog;
    ASSERT_NE(piano, nullptr);
    EXPECT_FALSE(piano->IsShown());
    // Switching live mode on builds the piano only; the Options window stays the one already open.
    EXPECT_EQ(start.program().optionsDialog, options);
}

// ---- The set-up wizard ----

// Its menu item stays disabled; the command, when run, runs the wizard
// modally the first time, on the interfaces the audio layer really has, and
// later only shows it again where it was left.
TEST(ProgramParts, TheWizardCommandRunsTheWizardModallyOnTheAudioLayersInterfaces) {
    const MainDataRecord record = NotesOff();
    OwnStart start(&record);
    MenuPanel& menus = MenusOf(start);
    // The menu item stays disabled, yet running its command still opens the wizard.
    EXPECT_FALSE(menus.tracksMenu->IsEnabled(MenuPanel::ID_SETUP_WIZARD));
    AudioDevices& audio = *start.program().audioDevices;
    const std::vector<std::string> apis = audio.GetInputApiNames();

    std::vector<std::string> offered;
    std::vector<bool> enabled, selected;
    int pageAfterNext = 0;
    // Each modal request comes here: a window request that is the wizard gets its audio-interface
    // buttons read (label, enabled, chosen), then Next pressed and Cancel as the answer; any other
    // request gets an empty answer.
    ScopedModalAnswerer run([&](const ModalRequest& request) {
        ModalAnswer answer;
        auto* wizard = dynamic_cast<WizardDlg*>(request.window);
        if (request.kind != ModalRequest::Kind::Window || !wizard) return answer;
        for (int i = 0; i < wizard->ApiButtonCount(); ++i) {
            offered.push_back(wizard->ApiButton(i)->GetLabel().utf8_string());
            enabled.push_back(wizard->ApiButton(i)->IsEnabled());
            selected.push_back(wizard->ApiButton(i)->GetValue());
        }
        Press(*wizard, WizardDlg::ID_API_NEXT);
        pageAfterNext = wizard->CurrentPage();
        answer.code = wxID_CANCEL;
        return answer;
    });
    menus.RunCommand(MenuPanel::ID_SETUP_WIZARD);
    ASSERT_EQ(run.Requests().size(), 1u);
    EXPECT_EQ(run.Requests()[0].kind, ModalRequest::Kind::Window);
    EXPECT_EQ(run.Requests()[0].message, "Drum Setup Wizard");
    EXPECT_EQ(offered, apis);
    EXPECT_EQ(enabled, std::vector<bool>(apis.size(), true));
    // Only the last interface is expected chosen, e.g. three interfaces give {false, false, true};
    // no interfaces give an empty list.
    std::vector<bool> last(apis.size(), false);
    if (!last.empty()) last.back() = true;
    EXPECT_EQ(selected, last);
    EXPECT_EQ(pageAfterNext, 2);
    if (!apis.empty()) {
        // Pressing Next hands the chosen interface, the last one, to the audio layer.
        EXPECT_EQ(audio.inputApi, apis.back());
    }

    // The second run shows the wizard again without a modal request, still on the page Next led
    // to.
    menus.RunCommand(MenuPanel::ID_SETUP_WIZARD);
    EXPECT_EQ(run.Requests().size(), 1u) << "the second opening is not modal";
    auto* wizard = start.program().wizardDialog;
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->IsShown());
    EXPECT_EQ(wizard->CurrentPage(), 2);
    EXPECT_FALSE(menus.tracksMenu->IsEnabled(MenuPanel::ID_SETUP_WIZARD));
}

// ---- The system report ----

// The game devices present and opened, the polling period the devices run
// with and the first device's axis limits, gathered from the game-device layer.
TEST(ProgramParts, TheSystemReportTellsTheGameDevicesAndTheirSettings) {
    {
        // With no data file and no game device the report holds the default polling period of 10
        // and no selected device.
        SCOPED_TRACE("no data file, no device");
        OwnStart start(nullptr);
        const SystemFacts facts = start.program().systemReport->Gather();
        EXPECT_EQ(facts.joystickPollSpeed, 10);
        EXPECT_TRUE(facts.selectedGameDevices.empty());
        // In the report text the setting appears on its own line, indented by three spaces.
        EXPECT_NE(start.program().systemReport->Build().find("\n   joystickPollSpeed = 10\n"),
                  std::string::npos);
    }
    GameDeviceFakeFolder devices;
    devices.Plug(0, "Pad", {0, 1, 2}, 4);
    devices.Plug(1, "Drum Kit", {0, 1}, 8);
    ::setenv("KORVADIN_JOYSTICK_DIR", devices.Folder().c_str(), 1);
    MainDataRecord record = NotesOff();
    // Only the second device is chosen, so the report must list both devices as present but just
    // "Drum Kit" as selected.
    record.gameDevices = {"Drum Kit"};
    record.joystickPollSpeed = 20;
    record.joyMax = {1000, 2000, 3000, 4000, 5000, 6000};
    {
        OwnStart start(&record);
        auto* layer = dynamic_cast<JoystickDevices*>(start.program().joystick);
        ASSERT_NE(layer, nullptr);
        const SystemFacts facts = start.program().systemReport->Gather();
        EXPECT_EQ(facts.gameDevices, (std::vector<std::string>{"Pad", "Drum Kit"}));
        EXPECT_EQ(facts.selectedGameDevices, std::vector<std::string>{"Drum Kit"});
        EXPECT_EQ(facts.joystickPollSpeed, 20);
        // Six axes: the maxima come back from the data file, the minima from the layer itself.
        for (int axis = 0; axis < 6; ++axis) {
            SCOPED_TRACE(axis);
            EXPECT_EQ(facts.joyMax[axis], record.joyMax[static_cast<size_t>(axis)]);
            EXPECT_EQ(facts.joyMin[axis], layer->GetJoyMin(axis));
        }
        const std::string text = start.program().systemReport->Build();
        // Each device sits on its own line under its heading, and a blank line separates the
        // present devices from the selected ones.
        EXPECT_NE(text.find("\nGAME DEVICES: \nPad\nDrum Kit\n\nSELECTED GAME DEVICES: \nDrum Kit\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("\n   joyMaxV = 6000"), std::string::npos);
    }
    ::unsetenv("KORVADIN_JOYSTICK_DIR");
}

}  // namespace
