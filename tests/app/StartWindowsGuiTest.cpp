// The built program started as a drummer starts it, on a desktop: the
// windows its start opens, as the window manager stacks them, read from the
// X server. A fresh process, for the start's order of windows (and the
// toolkit's first look at the window manager) is the program's own.

#include "ProgramProcess.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>

#include "tests/support/XWindowFacts.h"

namespace {

using namespace x_window_facts;
using namespace std::chrono_literals;

// The report file a crash leaves in the working folder (CrashReport).
const char* const CRASH_REPORT_FILE = "crashReport.txt";
// Where the report's Cancel button lies in its window.
const wxRect CANCEL_BUTTON(210, 415, 72, 27);

// The error report of a crash in the last run is offered at the start, with
// the version notes that a first start shows: it comes over them and over
// the main window, its Cancel not hidden (the splash screen, which stays on
// top for its moment, aside); the notes come over the main window.
TEST(StartWindows, TheErrorReportOfACrashComesOverTheVersionNotesWhole) {
    XFacts x;
    ASSERT_TRUE(x.Connected());
    if (!x.WindowManagerRuns())
        GTEST_SKIP() << "stacking needs a window manager (the test services run one)";
    const TempFolder folder("start");
    std::ofstream(folder.Path() + "/" + CRASH_REPORT_FILE)
        << "Korvadin crashed: signal 11 (SIGSEGV)\nBacktrace:\n#0 somewhere\n";
    const pid_t pid = StartProgramIn(folder.Path(), {{"KORVADIN_MIDI_API", "jack"}});
    ASSERT_GT(pid, 0);

    Window main = 0, notes = 0, report = 0;
    PumpUntil(
        [&] {
            main = x.ShownWindowOf(pid, "Korvadin 0.521");
            notes = x.ShownWindowOf(pid, "Korvadin Version Notes");
            report = x.ShownWindowOf(pid, "Send Error Report");
            return main && notes && report;
        },
        30000);
    EXPECT_NE(main, 0u);
    EXPECT_NE(notes, 0u);
    ASSERT_NE(report, 0u) << "no error report came up";
    const wxRect where = x.OnScreen(report);
    const wxRect cancel(where.GetPosition() + CANCEL_BUTTON.GetPosition(), CANCEL_BUTTON.GetSize());
    const bool whole = PumpUntil([&] { return x.Covering(report, cancel).empty(); }, 10000);
    EXPECT_TRUE(x.IsOver(report, notes)) << "the report opened under the version notes";
    EXPECT_TRUE(x.IsOver(report, main));
    EXPECT_TRUE(x.IsOver(notes, main)) << "the version notes opened under the main window";
    EXPECT_TRUE(whole) << "another window lies over the report's Cancel";
    EXPECT_TRUE(where.Contains(cancel));

    ::kill(pid, SIGTERM);
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
}

}  // namespace
