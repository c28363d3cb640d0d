#include "GuiTestApp.h"

#include "app/GuiEngineOutlet.h"
#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "app/Builders.h"
#include "devices/MidiDevices.h"
#include "dialogs/NotesDialog.h"
#include "engine/Process.h"
#include "tests/support/TempFolder.h"
#include "widgets/GTimer.h"
#include "widgets/ModalService.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <wx/display.h>
#include <wx/init.h>
#include <wx/splash.h>

#include "tests/support/ShownPlace.h"

namespace {

int testResult = 1;
std::vector<ModalRequest> modalRequests;
std::string workingFolder;
GuiTest::MeterClockAtStart meterClockAtStart;
GuiTest::ProgramShutdownSeen programShutdown;

class TestApp : public MyApp {
public:
    bool OnInit() override {
        // Nothing the program asks may ever wait for a person.
        ModalService::SetAnswerer([](const ModalRequest& request) {
            modalRequests.push_back(request);
            ModalAnswer answer;
            answer.code = request.kind == ModalRequest::Kind::Message ? wxCANCEL : wxID_CANCEL;
            return answer;
        });
        meterClockAtStart.beforeStartUp = meterTimer != nullptr;
        noteMeterClock = true;
        const bool started = MyApp::OnInit();
        noteMeterClock = false;
        if (!started) return false;
        CallAfter([this] {
            // As on a desktop, the tests act on a main window that the
            // window manager has mapped and placed.
            if (mainFrame) program_windows::WaitUntilPlaced(*mainFrame);
            testResult = RUN_ALL_TESTS();
            if (GetTopWindow())
                GetTopWindow()->Close(true);
            else
                ExitMainLoop();
        });
        return true;
    }

    // The program builds its objects inside the start-up; one of its steps
    // notes whether the meter clock runs by then.
    Composition MakeComposition() override {
        Composition composition = MyApp::MakeComposition();
        composition.steps.startUp = [](const Program&, const char* step) {
            if (noteMeterClock && std::string(step) == "system report")
                meterClockAtStart.whilePanelWasBuilt = meterTimer && meterTimer->Clock();
        };
        // The application's parts go with the meter clock.
        composition.steps.shutdown = [](const Program&, const char*) {
            ++programShutdown.steps;
            if (!meterTimer) ++programShutdown.stepsAfterAppParts;
        };
        return composition;
    }

private:
    static bool noteMeterClock;
};

bool TestApp::noteMeterClock = false;

}  // namespace

namespace GuiTest {

MyApp& App() {
    return wxGetApp();
}

MainFrame& Frame() {
    // A main window closed under a running test (a close request from
    // another program on the display) fails that test with this message.
    if (!App().mainFrame)
        throw std::runtime_error("the program's main window was closed during the test");
    return *App().mainFrame;
}

MainPanel& Panel() {
    return *Frame().mainPanel;
}

Program& TheProgram() {
    return *Frame().program;
}

Composition ProgramParts() {
    return App().MakeComposition();
}

void GiveEngineBackToProgram() {
    Program& program = TheProgram();
    Process::Reset();
    Process::SetTrackStore(program.trackStore);
    Process::SetMidiOutput(program.midiDevices);
    Process::SetOutlet(program.engineOutlet);
    Process::ready = true;
}

::testing::AssertionResult IsCentredOnScreen(const wxWindow& window) {
    const wxRect display = wxDisplay(0u).GetGeometry();
    const wxPoint screen(display.GetWidth() / 2, display.GetHeight() / 2);
    // Where the window manager put the window, frame and all, as the X
    // server has it: not where the program asked for it.
    if (!program_windows::WaitUntilPlaced(window))
        return ::testing::AssertionFailure() << "the window was never mapped";
    const program_windows::ScreenRect where = program_windows::OuterRectOf(window);
    const wxPoint centre(where.x + where.width / 2, where.y + where.height / 2);
    if (std::abs(centre.x - screen.x) <= 2 && std::abs(centre.y - screen.y) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "centre (" << centre.x << ", " << centre.y << "), screen centre (" << screen.x << ", "
           << screen.y << ") for a frame at (" << where.x << ", " << where.y << ") of "
           << where.width << " x " << where.height;
}

void RemoveSplash() {
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<wxSplashScreen*>(window)) window->Destroy();
}

void ClearStartWindows() {
    RemoveSplash();
    if (App().mainFrame && App().mainFrame->program && App().mainFrame->program->notesDialog)
        App().mainFrame->program->notesDialog->Hide();
}

void Pump(int ms, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        if (done && done()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

const std::vector<ModalRequest>& ModalRequests() {
    return modalRequests;
}

const std::string& WorkingFolder() {
    return workingFolder;
}

const MeterClockAtStart& MeterClockSeenAtStart() {
    return meterClockAtStart;
}

const ProgramShutdownSeen& ProgramShutdown() {
    return programShutdown;
}

void StartProgramAgain() {
    // The program's own start, not the test run's.
    if (!App().MyApp::OnInit()) throw std::runtime_error("the program did not start again");
    program_windows::WaitUntilPlaced(Frame());
    ClearStartWindows();
    GiveEngineBackToProgram();
}

}  // namespace GuiTest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    // A working folder of its own: no data file, nothing left behind elsewhere.
    const TempFolder folder("gui");
    if (::chdir(folder.Path().c_str()) != 0) return 2;
    workingFolder = folder.Path();

    wxApp::SetInstance(new TestApp);
    wxEntry(argc, argv);
    return testResult;
}
