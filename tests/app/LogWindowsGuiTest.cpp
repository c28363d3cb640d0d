#include "GuiTestApp.h"

#include "app/GuiEngineOutlet.h"
#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "devices/GameDevice.h"
#include "devices/Joystick.h"
#include "dialogs/MidiMonitor.h"
#include "dialogs/StatusDialog.h"
#include "engine/EngineOutlet.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "widgets/GButton.h"
#include "widgets/GEvents.h"
#include "widgets/ModalService.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <wx/checkbox.h>
#include <wx/filefn.h>

namespace {

constexpr int PAD_NOTE = 38;

std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> ListLines(const wxListBox& list) {
    std::vector<std::string> lines;
    for (unsigned i = 0; i < list.GetCount(); ++i) lines.push_back(list.GetString(i).ToStdString());
    return lines;
}

// The program's status log and MIDI monitor, a Trigger track on MIDI input
// 0, note 38, and no log files from an earlier test.
class LogWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Program& program = GuiTest::TheProgram();
        status = dynamic_cast<StatusDialog*>(program.statusDialog);
        monitor = dynamic_cast<MidiMonitor*>(program.midiMonitor);
        ASSERT_NE(status, nullptr);
        ASSERT_NE(monitor, nullptr);
        store = program.trackStore;
        store->AddTriggerTrack();
        store->tracks[1].inputId[0] = INPUT_ID_MIDI + PAD_NOTE;
        store->tracks[1].noteOff[0] = false;
        // Every hit of a quick burst is played, so each makes an Output line.
        store->tracks[1].retriggerTime[0] = 0;
        store->tracks[1].antiMachineGunTime[0] = 0;
        std::remove("statusLog.txt");
        std::remove("midiLog.txt");
        status->InputList().Clear();
        status->OutputList().Clear();
        monitor->Lines().Clear();
    }
    void TearDown() override {
        for (LogWindow* window :
             {static_cast<LogWindow*>(status), static_cast<LogWindow*>(monitor)}) {
            if (!window) continue;
            window->SetLogToFile(false);
            window->Hide();
        }
        if (status) {
            status->InputList().Clear();
            status->OutputList().Clear();
        }
        if (monitor) monitor->Lines().Clear();
        if (store) store->DeleteAllTracks();
    }

    // `count` hits on the pad, sent as a MIDI input thread sends them.
    static void HitsFromDeviceThread(int count) {
        std::thread device([count] {
            for (int hit = 0; hit < count; ++hit) {
                std::vector<unsigned char> message{0x99, PAD_NOTE,
                                                   static_cast<unsigned char>(1 + hit % 127)};
                Process::Send(SIGNAL_MIDI, "Pads", 0, message);
            }
        });
        device.join();
    }

    void ShowBoth() {
        status->Show();
        monitor->Show();
        GuiTest::Pump(100);
    }

    StatusDialog* status = nullptr;
    MidiMonitor* monitor = nullptr;
    TrackStore* store = nullptr;
};

TEST_F(LogWindowsTest, BuiltHiddenWithTheirTitlesAndControls) {
    EXPECT_FALSE(status->IsShown());
    EXPECT_EQ(status->GetTitle(), "Status");
    EXPECT_EQ(status->GetSize(), wxSize(398, 482));
    EXPECT_FALSE(status->RememberedShown());
    EXPECT_FALSE(monitor->IsShown());
    EXPECT_EQ(monitor->GetTitle(), "Midi Monitor");
    EXPECT_EQ(monitor->GetSize(), wxSize(400, 400));
    for (LogWindow* window : {static_cast<LogWindow*>(status), static_cast<LogWindow*>(monitor)}) {
        auto* check = dynamic_cast<wxCheckBox*>(window->FindWindow(LogWindow::ID_LOG_TO_FILE));
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->GetLabel(), "Log To File");
        EXPECT_NE(dynamic_cast<GButton*>(window->FindWindow(LogWindow::ID_CLEAR)), nullptr);
    }
    EXPECT_FALSE(GuiTest::TheProgram().engineOutlet->IsStatusLogShown());
    EXPECT_FALSE(GuiTest::TheProgram().engineOutlet->IsMidiMonitorShown());
}

// The relative luminance of a colour, as contrast ratios are reckoned.
double Luminance(unsigned char r, unsigned char g, unsigned char b) {
    const auto channel = [](unsigned char c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

// "Log To File" reads well on the row under the lists: its text colour
// stands at least 4.5:1 against the row's colour (on the MIDI monitor's grey
// row the theme's dark text stood at about 2:1).
TEST_F(LogWindowsTest, LogToFileLabelStandsOutFromItsRow) {
    ShowBoth();
    for (LogWindow* window : {static_cast<LogWindow*>(status), static_cast<LogWindow*>(monitor)}) {
        SCOPED_TRACE(window->GetTitle().utf8_string());
        auto* check = dynamic_cast<wxCheckBox*>(window->FindWindow(LogWindow::ID_LOG_TO_FILE));
        ASSERT_NE(check, nullptr);
        const wxColour ink = check->GetForegroundColour();
        const wxColour row = check->GetParent()->GetBackgroundColour();
        const double a = Luminance(ink.Red(), ink.Green(), ink.Blue());
        const double b = Luminance(row.Red(), row.Green(), row.Blue());
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5)
            << ink.GetAsString().utf8_string() << " on " << row.GetAsString().utf8_string();
    }
}

// Hits from a device thread reach both windows as lines, and the log files
// hold exactly the lines shown, in arrival order.
TEST_F(LogWindowsTest, HitsSentThroughTheEngineAppearInTheListsAndTheLogFiles) {
    ShowBoth();
    status->SetLogToFile(true);
    monitor->SetLogToFile(true);
    constexpr int HITS = 30;
    HitsFromDeviceThread(HITS);
    GuiTest::Pump(2000, [this] {
        return status->InputList().GetCount() >= HITS && monitor->Lines().GetCount() >= HITS;
    });
    GuiTest::Pump(100);

    const std::vector<std::string> input = ListLines(status->InputList());
    const std::vector<std::string> output = ListLines(status->OutputList());
    const std::vector<std::string> monitored = ListLines(monitor->Lines());
    ASSERT_EQ(input.size(), size_t{HITS});
    ASSERT_FALSE(output.empty());
    ASSERT_EQ(monitored.size(), size_t{HITS});
    EXPECT_EQ(monitored.front(), "153 38 1 ");
    EXPECT_EQ(monitored.back(), "153 38 30 ");
    EXPECT_EQ(input.front().rfind("Midi Note-ON", 0), 0u) << input.front();

    // One file for both lists, in arrival order: the Input lines and the
    // Output lines each in their list's order, every Output line after the
    // Input line of its hit.
    const std::vector<std::string> logged = FileLines("statusLog.txt");
    ASSERT_EQ(logged.size(), input.size() + output.size());
    std::vector<std::string> loggedInput, loggedOutput;
    for (const std::string& line : logged)
        (line.rfind("Midi Note-ON", 0) == 0 ? loggedInput : loggedOutput).push_back(line);
    EXPECT_EQ(loggedInput, input);
    EXPECT_EQ(loggedOutput, output);
    EXPECT_EQ(FileLines("midiLog.txt"), monitored);
}

TEST_F(LogWindowsTest, ListsKeepTheNewestHundredLinesAndIgnoreOtherKinds) {
    for (int line = 1; line <= 150; ++line)
        status->AddStatusLine(STATUS_KIND_INPUT, std::to_string(line));
    for (int line = 1; line <= 101; ++line) monitor->AddMonitorLine(std::to_string(line));
    status->AddStatusLine(3, "neither list");

    ASSERT_EQ(status->InputList().GetCount(), 100u);
    EXPECT_EQ(status->InputList().GetString(0), "51");
    EXPECT_EQ(status->InputList().GetString(99), "150");
    EXPECT_EQ(status->OutputList().GetCount(), 0u);
    ASSERT_EQ(monitor->Lines().GetCount(), 100u);
    EXPECT_EQ(monitor->Lines().GetString(0), "2");
    EXPECT_EQ(monitor->Lines().GetString(99), "101");
    EXPECT_FALSE(wxFileExists("statusLog.txt")) << "logging is off";
}

TEST_F(LogWindowsTest, ClearEmptiesTheListsAndLeavesTheFile) {
    status->SetLogToFile(true);
    status->AddOutputLine("first");
    status->AddInputLine("second");
    GButtonEvent click(wxEVT_GBUTTON, LogWindow::ID_CLEAR);
    status->FindWindow(LogWindow::ID_CLEAR)->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(status->InputList().GetCount(), 0u);
    EXPECT_EQ(status->OutputList().GetCount(), 0u);
    status->AddInputLine("third");
    EXPECT_EQ(status->InputList().GetString(0), "third");
    EXPECT_EQ(FileLines("statusLog.txt"), (std::vector<std::string>{"first", "second", "third"}));
}

// Hidden windows get no new lines from the engine; the old ones are there
// again when shown, and the lines that follow come after them.
TEST_F(LogWindowsTest, AHiddenWindowKeepsItsLinesAndGetsNoNewOnes) {
    ShowBoth();
    HitsFromDeviceThread(3);
    GuiTest::Pump(10000, [this] { return monitor->Lines().GetCount() >= 3; });
    ASSERT_EQ(monitor->Lines().GetCount(), 3u);

    wxCloseEvent close(wxEVT_CLOSE_WINDOW, status->GetId());
    status->GetEventHandler()->ProcessEvent(close);
    monitor->Hide();
    EXPECT_FALSE(status->IsShown()) << "the close box only hides";
    EXPECT_FALSE(status->RememberedShown());
    EXPECT_FALSE(GuiTest::TheProgram().engineOutlet->IsStatusLogShown());
    HitsFromDeviceThread(5);
    GuiTest::Pump(200);
    EXPECT_EQ(monitor->Lines().GetCount(), 3u);
    EXPECT_EQ(status->InputList().GetCount(), 3u);

    ShowBoth();
    EXPECT_TRUE(status->RememberedShown());
    HitsFromDeviceThread(1);
    GuiTest::Pump(10000, [this] { return monitor->Lines().GetCount() >= 4; });
    EXPECT_EQ(ListLines(monitor->Lines()),
              (std::vector<std::string>{"153 38 1 ", "153 38 2 ", "153 38 3 ", "153 38 1 "}));
}

// "Log To File" keeps what the status log shows: while the window is hidden
// no line is built for it (the engine's Input and Output lines, a game
// device that goes away), so none reaches the file, however long "Log To
// File" is on. Shown, the lines come and go to the file.
TEST_F(LogWindowsTest, TheStatusLogWritesWhatItShowsAndNoLineWhileHidden) {
    ASSERT_FALSE(status->IsShown());
    status->SetLogToFile(true);
    monitor->SetLogToFile(true);
    EXPECT_FALSE(GuiTest::TheProgram().engineOutlet->IsStatusLogShown());
    constexpr int HITS = 3;
    HitsFromDeviceThread(HITS);
    GameDeviceSink* gameDevices = GuiTest::TheProgram().joystick;
    ASSERT_NE(gameDevices, nullptr);
    std::thread polling([gameDevices] { gameDevices->OnGameDeviceGone(0, "Kit"); });
    polling.join();
    GuiTest::Pump(500);
    EXPECT_EQ(ListLines(status->InputList()), std::vector<std::string>{});
    EXPECT_EQ(ListLines(status->OutputList()), std::vector<std::string>{});
    EXPECT_FALSE(wxFileExists("statusLog.txt")) << "the hidden status log took lines";
    EXPECT_FALSE(wxFileExists("midiLog.txt")) << "the hidden monitor took lines";

    // Shown: the same hits and the same device's notice reach the lists and
    // the file (their order is the test above's).
    status->Show();
    GuiTest::Pump(100);
    HitsFromDeviceThread(HITS);
    polling = std::thread([gameDevices] { gameDevices->OnGameDeviceGone(0, "Kit"); });
    polling.join();
    GuiTest::Pump(10000, [&] { return status->InputList().GetCount() >= HITS + 1; });
    GuiTest::Pump(100);
    const std::vector<std::string> input = ListLines(status->InputList());
    EXPECT_EQ(input.size(), size_t{HITS + 1});
    EXPECT_NE(std::find(input.begin(), input.end(), "Game device \"Kit\" was disconnected"),
              input.end());
    EXPECT_FALSE(status->OutputList().IsEmpty());
    EXPECT_EQ(FileLines("statusLog.txt").size(), input.size() + status->OutputList().GetCount());
}

TEST_F(LogWindowsTest, ANoteOffShowsItsThreeBytes) {
    monitor->Show();
    GuiTest::Pump(50);
    std::thread device([] {
        std::vector<unsigned char> noteOff{128, 38, 0};
        Process::Send(SIGNAL_MIDI, "Pads", 0, noteOff);
    });
    device.join();
    GuiTest::Pump(10000, [this] { return monitor->Lines().GetCount() >= 1; });
    EXPECT_EQ(ListLines(monitor->Lines()), std::vector<std::string>{"128 38 0 "});
}

// A log file that cannot be written: one message, logging off with its
// check box, the lines still shown, nothing waits.
TEST_F(LogWindowsTest, AnUnwritableLogFileSwitchesLoggingOffWithOneMessage) {
    ASSERT_EQ(::mkdir("midiLog.txt", 0755), 0);
    std::vector<ModalRequest> boxes;
    ScopedModalAnswerer answerer([&](const ModalRequest& request) {
        boxes.push_back(request);
        ModalAnswer answer;
        answer.code = wxOK;
        return answer;
    });
    monitor->SetLogToFile(true);
    for (int line = 0; line < 5; ++line) monitor->AddMonitorLine("144 38 100 ");
    GuiTest::Pump(10000, [&] { return !boxes.empty(); });
    GuiTest::Pump(50);
    ::rmdir("midiLog.txt");

    EXPECT_EQ(monitor->Lines().GetCount(), 5u);
    EXPECT_FALSE(monitor->IsLoggingToFile());
    EXPECT_FALSE(
        static_cast<wxCheckBox*>(monitor->FindWindow(LogWindow::ID_LOG_TO_FILE))->GetValue());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].message.Find("midiLog.txt"), wxNOT_FOUND) << boxes[0].message;
}

// The sound libraries' complaints about a missing card or server are no
// hits: they stay out of the Input list and the log file, shown or not.
TEST_F(LogWindowsTest, LibraryComplaintsStayOutOfTheListsAndTheLogFile) {
    status->SetLogToFile(true);
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        status->Show(shown);
        snd_pcm_t* pcm = nullptr;
        if (snd_pcm_open(&pcm, "korvadin-no-such-pcm", SND_PCM_STREAM_PLAYBACK, 0) == 0)
            snd_pcm_close(pcm);
        GuiTest::Pump(400);
        EXPECT_EQ(ListLines(status->InputList()), std::vector<std::string>{});
        EXPECT_EQ(FileLines("statusLog.txt"), std::vector<std::string>{});
    }
}

// However long the lines of one list, both lists keep about half of the
// window and stay inside it.
TEST_F(LogWindowsTest, BothListsKeepHalfTheWindowWhateverTheyHold) {
    const std::string longLine =
        "Midi Hit:  Channel-10, Note-38, Velocity-100   from device Pads of the stage rack, "
        "port 0, input 100038, zone 1 of 3, after 0 ms of waiting for the other zones";
    const std::string shortLine = "Midi NoteON:  10  38  100    Latency: 0.11 ms";
    const struct {
        const char* what;
        std::string input, output;
    } cases[] = {{"long input lines", longLine, shortLine},
                 {"long output lines", shortLine, longLine},
                 {"empty lists", "", ""}};
    status->Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        status->InputList().Clear();
        status->OutputList().Clear();
        for (int i = 0; i < 20 && !c.input.empty(); ++i) status->AddInputLine(c.input);
        for (int i = 0; i < 20 && !c.output.empty(); ++i) status->AddOutputLine(c.output);
        status->SetSize(StatusDialog::WIDTH, StatusDialog::HEIGHT);
        status->Layout();
        GuiTest::Pump(100);
        const int width = status->GetClientSize().x;
        for (wxListBox* list : {&status->InputList(), &status->OutputList()}) {
            SCOPED_TRACE(list == &status->InputList() ? "input" : "output");
            const wxRect place = list->GetRect();
            EXPECT_GE(place.width, width * 2 / 5);
            EXPECT_LE(place.GetRight(), width) << "beyond the window's edge";
        }
        if (c.input == longLine) {  // a picture for a person to look at
            status->Move(20, 20);
            GuiTest::Pump(300);
            const wxRect rect = status->GetScreenRect();
            const std::string crop = std::to_string(rect.width) + "x" +
                                     std::to_string(rect.height) + "+" + std::to_string(rect.x) +
                                     "+" + std::to_string(rect.y);
            EXPECT_EQ(std::system(("import -window root -crop " + crop + " '" +
                                   KORVADIN_SCREENSHOT_DIR + "/status-log-long-input.png'")
                                      .c_str()),
                      0);
        }
    }
}

// Leaves pictures of both windows, with lines, for a person to look at.
TEST_F(LogWindowsTest, ScreenshotsOfBothWindows) {
    ShowBoth();
    status->Move(20, 20);
    monitor->Move(440, 20);
    HitsFromDeviceThread(40);
    GuiTest::Pump(10000, [this] { return monitor->Lines().GetCount() >= 40; });
    GuiTest::Pump(300);
    const std::string folder = KORVADIN_SCREENSHOT_DIR;
    for (wxWindow* window : {static_cast<wxWindow*>(status), static_cast<wxWindow*>(monitor)}) {
        const wxRect rect = window->GetScreenRect();
        const std::string file =
            folder + (window == status ? "/status-log.png" : "/midi-monitor.png");
        const std::string crop = std::to_string(rect.width) + "x" + std::to_string(rect.height) +
                                 "+" + std::to_string(rect.x) + "+" + std::to_string(rect.y);
        ASSERT_EQ(std::system(("import -window root -crop " + crop + " '" + file + "'").c_str()),
                  0);
    }
}

}  // namespace
