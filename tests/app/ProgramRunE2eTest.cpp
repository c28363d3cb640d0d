
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// After gtest: Xlib defines macros (None, Bool) that gtest uses as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

// The main window by its title in the X server's window tree (0 when absent).
Window FindWindowTitled(const std::string& title)
{
    FILE* tree = ::popen("xwininfo -root -tree 2>/dev/null", "r");
    if (!tree)
        return 0;
    const std::string needle = "\"" + title + "\"";
    char line[1024];
    Window found = 0;
    while (std::fgets(line, sizeof line, tree)) {
        const std::string text = line;
        if (!found && text.find(needle) != std::string::npos)
            found = std::strtoul(text.c_str(), nullptr, 16);
    }
    ::pclose(tree);
    return found;
}

// What a window manager sends when the user clicks the close box.
void SendDeleteWindow(Window window)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

// The built program, started in a working folder of its own.
class ProgramRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char name[] = "/tmp/korvadin-e2e-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (::chdir(folder.c_str()) != 0)
                ::_exit(126);
            const int log = ::open("program.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(log, 1);
            ::dup2(log, 2);
            ::execl(KORVADIN_PROGRAM, "Korvadin", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    void TearDown() override
    {
        if (pid > 0 && !exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    // Waits for the program to end; false when it is still running at the deadline.
    bool WaitForExit(std::chrono::milliseconds timeout)
    {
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

    Window WaitForMainWindow(std::chrono::milliseconds timeout)
    {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            if (const Window window = FindWindowTitled("Korvadin 0.521"))
                return window;
            if (WaitForExit(std::chrono::milliseconds(50)))
                return 0;
        }
        return 0;
    }

    std::string Log() const
    {
        std::ifstream file(folder + "/program.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string folder;
    pid_t pid = -1;
    int status = 0;
    bool exited = false;
};

enum class CloseRequest { CloseBox, Terminate };

class ProgramClose : public ProgramRun, public ::testing::WithParamInterface<CloseRequest>
{
};

TEST_P(ProgramClose, StartsStaysUpAndEndsWithExitCodeZero)
{
    const Window window = WaitForMainWindow(std::chrono::seconds(20));
    ASSERT_NE(window, 0u) << "the main window never appeared\n" << Log();

    // It stays up on its own.
    EXPECT_FALSE(WaitForExit(std::chrono::milliseconds(1500))) << Log();

    if (GetParam() == CloseRequest::CloseBox)
        SendDeleteWindow(window);
    else
        ::kill(pid, SIGTERM);

    ASSERT_TRUE(WaitForExit(std::chrono::seconds(15))) << "still running after the close request\n" << Log();
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                   << Log();
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << Log();
    EXPECT_FALSE(std::ifstream(folder + "/crashReport.txt").good()) << "a crash report was left";
    EXPECT_EQ(FindWindowTitled("Korvadin 0.521"), 0u);
}

INSTANTIATE_TEST_SUITE_P(CloseRequests, ProgramClose,
                         ::testing::Values(CloseRequest::CloseBox, CloseRequest::Terminate),
                         [](const ::testing::TestParamInfo<CloseRequest>& info) {
                             return info.param == CloseRequest::CloseBox ? std::string("CloseBox")
                                                                         : std::string("TerminationSignal");
                         });

}
