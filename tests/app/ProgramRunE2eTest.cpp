
#include "ProgramProcess.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "ProgramWindows.h"

namespace {

using namespace program_windows;
using Clock = std::chrono::steady_clock;

const char* const MAIN_WINDOW_TITLE = "Korvadin 0.521";

// A window of another program with the main window's title, as the window
// tests show it on the same display. Nothing meant for the program under
// test may reach it.
class LookAlikeWindow {
public:
    LookAlikeWindow() {
        if (!x.display) return;
        window =
            XCreateSimpleWindow(x.display, DefaultRootWindow(x.display), 0, 0, 200, 100, 0, 0, 0);
        XStoreName(x.display, window, MAIN_WINDOW_TITLE);
        const unsigned long ownPid = static_cast<unsigned long>(::getpid());
        XChangeProperty(x.display, window, XInternAtom(x.display, "_NET_WM_PID", False),
                        XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&ownPid), 1);
        XMapWindow(x.display, window);
        XSync(x.display, False);
    }

    // Whether any client message (a close request) was sent to it.
    bool ReceivedClientMessage() {
        XSync(x.display, False);
        XEvent event;
        return XCheckTypedWindowEvent(x.display, window, ClientMessage, &event) == True;
    }

    XConnection x;
    Window window = 0;
};

// The built program, started in a working folder of its own, beside a
// look-alike window of another program.
class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(lookAlike.window, 0u);
        pid = StartProgramIn(folder, environment);
        ASSERT_GE(pid, 0);
    }

    void TearDown() override {
        if (pid > 0 && !exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // Waits for the program to end; false when it is still running at the deadline.
    bool WaitForExit(std::chrono::milliseconds timeout) {
        if (exited) return true;  // reaped already: waitpid would not know the pid any more
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                exited = true;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    Window WaitForMainWindow(std::chrono::milliseconds timeout) {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            if (const Window window = FindWindowOf(pid, MAIN_WINDOW_TITLE)) return window;
            if (WaitForExit(std::chrono::milliseconds(50))) return 0;
        }
        return 0;
    }

    std::string Log() const {
        std::ifstream file(folder + "/program.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Set in the program's environment (before SetUp runs).
    std::vector<std::pair<std::string, std::string>> environment;
    LookAlikeWindow lookAlike;
    const TempFolder ownFolder{"e2e"};
    const std::string folder = ownFolder.Path();
    pid_t pid = -1;
    int status = 0;
    bool exited = false;
};

enum class CloseRequest { CloseBox, Terminate };

class ProgramClose : public ProgramRun, public ::testing::WithParamInterface<CloseRequest> {};

TEST_P(ProgramClose, StartsStaysUpAndEndsWithExitCodeZero) {
    const Window window = WaitForMainWindow(std::chrono::seconds(20));
    ASSERT_NE(window, 0u) << "the main window never appeared\n" << Log();

    // It stays up on its own.
    ASSERT_FALSE(WaitForExit(std::chrono::milliseconds(1500))) << "ended before the close request\n"
                                                               << Log();

    if (GetParam() == CloseRequest::CloseBox)
        SendDeleteWindow(window);
    else
        ::kill(pid, SIGTERM);

    ASSERT_TRUE(WaitForExit(std::chrono::seconds(15))) << "still running after the close request\n"
                                                       << Log();
    EXPECT_TRUE(WIFEXITED(status))
        << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
        << Log();
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << Log();
    EXPECT_FALSE(std::ifstream(folder + "/crashReport.txt").good()) << "a crash report was left";
    EXPECT_EQ(FindWindowOf(pid, MAIN_WINDOW_TITLE), 0u);
    EXPECT_FALSE(lookAlike.ReceivedClientMessage())
        << "a close request went to another program's window";
}

INSTANTIATE_TEST_SUITE_P(CloseRequests, ProgramClose,
                         ::testing::Values(CloseRequest::CloseBox, CloseRequest::Terminate),
                         [](const ::testing::TestParamInfo<CloseRequest>& info) {
                             return info.param == CloseRequest::CloseBox
                                        ? std::string("CloseBox")
                                        : std::string("TerminationSignal");
                         });

// A termination request while a box is open, here the one that says the
// data file is blank, shown while the main window is still being built: the
// box is ended (answered as Cancel) and the program ends on its own.
class BoxOpenAtTermination : public ProgramRun {
protected:
    void SetUp() override {
        std::ofstream(folder + "/KOV.dat").close();  // blank
        ProgramRun::SetUp();
    }
};

TEST_F(BoxOpenAtTermination, TheBoxEndsAndTheProgramEndsWithinSeconds) {
    // The box has no caption; the main window is not shown before it is answered.
    ASSERT_NE(WaitForWindowOf(pid, "", std::chrono::seconds(20)), 0u) << "no box\n" << Log();
    ASSERT_FALSE(WaitForExit(std::chrono::milliseconds(500))) << Log();

    ::kill(pid, SIGTERM);
    const auto sent = Clock::now();
    ASSERT_TRUE(WaitForExit(std::chrono::seconds(10)))
        << "still running with the box open after the termination request\n"
        << Log();
    std::cout << "[ figure ] ended "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count()
              << " ms after SIGTERM with a box open\n";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                   << Log();
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << Log();
    EXPECT_FALSE(std::ifstream(folder + "/crashReport.txt").good()) << "a crash report was left";
}

// The sound libraries' own lines (ALSA's failed probes, JACK's missing server).
std::vector<std::string> LibraryLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream text(log);
    for (std::string line; std::getline(text, line);) {
        std::string lower = line;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find("alsa") != std::string::npos || lower.find("jack") != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

// A start without a JACK server (and here without a sound card): the user's
// terminal shows none of the libraries' complaints, unless KORVADIN_DEBUG=1
// asks for them.
class QuietStart : public ProgramRun, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        environment = {{"JACK_DEFAULT_SERVER", "korvadin-no-such-server"},
                       {"JACK_NO_START_SERVER", "1"},
                       {"KORVADIN_DEBUG", GetParam() ? "1" : "0"}};
        ProgramRun::SetUp();
    }
};

TEST_P(QuietStart, LibraryMessagesReachTheTerminalOnlyInDebugMode) {
    const bool debug = GetParam();
    if (debug && std::ifstream("/dev/snd/seq").good())
        GTEST_SKIP() << "the MIDI layer opens the ALSA sequencer here: no library need complain";
    ASSERT_NE(WaitForMainWindow(std::chrono::seconds(20)), 0u) << "no main window\n" << Log();
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(std::chrono::seconds(15))) << Log();

    const std::vector<std::string> lines = LibraryLines(Log());
    if (debug) {
        EXPECT_FALSE(lines.empty()) << "the debug switch shows the libraries' lines\n" << Log();
    } else {
        EXPECT_TRUE(lines.empty()) << lines.size() << " library lines, the first: " << lines[0];
    }
}

INSTANTIATE_TEST_SUITE_P(DebugSwitch, QuietStart, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Debug") : std::string("Normal");
                         });

}  // namespace
