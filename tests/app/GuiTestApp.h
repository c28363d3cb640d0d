#pragma once

#include "app/MyApp.h"
#include "app/Builders.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class MainFrame;
class MainPanel;
class Program;
struct ModalRequest;

// The program's own application object, started by the gui tests' main in a
// fresh working folder; the tests run from its event loop, and every modal
// window is answered (Cancel / No) and recorded instead of shown.
namespace GuiTest {

MyApp& App();
// The main window and its panel; a test whose main window was closed under
// it fails with a message instead of crashing.
MainFrame& Frame();
MainPanel& Panel();
// The program built on the main window.
Program& TheProgram();

// What the program builds its main window from: a test changes a copy and
// builds a main window of its own with it.
Composition ProgramParts();

// The splash screen and the version notes of a first start lie over the
// middle of the main window: tests that look at the window or press its
// controls take them away first.
void ClearStartWindows();
// Only the splash screen.
void RemoveSplash();

// Makes one of the program's builders call `count` each time it builds.
template <class Built, class... Args>
void CountBuilds(std::function<Built*(Args...)>& builder, std::function<void()> count) {
    builder = [own = builder, count](Args... args) {
        count();
        return own(std::forward<Args>(args)...);
    };
}

// Runs the event loop for `ms` milliseconds, or until `done` is true.
void Pump(int ms, const std::function<bool()>& done = nullptr);

// After a test's own main window: the program's panel takes the engine back
// (its live store and its outlet), ready for signals.
void GiveEngineBackToProgram();

// Whether the window's centre is the screen's, to within 2 pixels.
::testing::AssertionResult IsCentredOnScreen(const wxWindow& window);

// Every modal request since the program started.
const std::vector<ModalRequest>& ModalRequests();

// The working folder the program started in.
const std::string& WorkingFolder();

// The meter clock as the program's start found it: whether it existed
// before the application started up, and whether it ran while the main
// panel built its objects.
struct MeterClockAtStart {
    bool beforeStartUp = false;
    bool whilePanelWasBuilt = false;
};
const MeterClockAtStart& MeterClockSeenAtStart();

// The shutdown of the program's own main window as the application saw it:
// how many of its steps ran, and how many of them found the application's
// own parts (the meter clock, the playback timer) already freed.
struct ProgramShutdownSeen {
    int steps = 0;
    int stepsAfterAppParts = 0;
};
const ProgramShutdownSeen& ProgramShutdown();

// After a test ended the program (its main window and the application's
// parts): starts it again as its start did, for the tests that follow in
// the same run.
void StartProgramAgain();

}  // namespace GuiTest
