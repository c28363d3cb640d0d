// The built program under a window manager: the main window and the status
// log open where "KOV.dat" stored them, as the manager frames them on the
// screen, and a close by the close box writes the same places back.

#include "ProgramProcess.h"
#include "storage/MainDataFile.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "WindowPlaces.h"

namespace {

using namespace program_windows;
using namespace std::chrono_literals;

const char* const VERSION = "0.521";
const char* const MAIN_WINDOW_TITLE = "Korvadin 0.521";

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A window manager places a window after it was mapped, and may move it once
// more as it adds its frame: wait until its outer place holds still.
ScreenRect SettledOuterRect(Window window) {
    ScreenRect last = OuterRect(window);
    for (int steady = 0, round = 0; steady < 5 && round < 100; ++round) {
        std::this_thread::sleep_for(50ms);
        const ScreenRect now = OuterRect(window);
        steady = (now.x == last.x && now.y == last.y) ? steady + 1 : 0;
        last = now;
    }
    return last;
}

class WindowPlaces : public ::testing::Test {
protected:
    void TearDown() override {
        if (pid > 0 && !exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    void WriteDataFile(const MainDataRecord& record) {
        std::string error;
        ASSERT_TRUE(WriteMainDataFile(dataFile, record, VERSION, &error)) << error;
    }

    // Closes the program by its main window's close box and reads what it wrote.
    MainDataRecord CloseAndReadBack(Window mainWindow) {
        SendDeleteWindow(mainWindow);
        const auto end = std::chrono::steady_clock::now() + 20s;
        int status = 0;
        while (std::chrono::steady_clock::now() < end && !exited) {
            if (::waitpid(pid, &status, WNOHANG) == pid) exited = true;
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_TRUE(exited) << "still running after the close box\n" << Log();
        MainDataRecord back;
        EXPECT_EQ(ReadMainDataFile(dataFile, VERSION, back).status, MainDataStatus::Read);
        return back;
    }

    std::string Log() const { return FileText(folder + "/program.log"); }

    const TempFolder ownFolder{"window-places-e2e"};
    const std::string folder = ownFolder.Path();
    const std::string dataFile = folder + "/KOV.dat";
    pid_t pid = -1;
    bool exited = false;
};

TEST_F(WindowPlaces, MainWindowAndStatusLogOpenAtTheirStoredPlacesAndKeepThemAcrossAClose) {
    MainDataRecord record;
    record.splashScreen = 0;
    record.showVersionNotes = 0;
    record.frameWidth = 800, record.frameHeight = 580;
    record.frameX = 300, record.frameY = 200;
    record.statusWidth = 398, record.statusHeight = 482;
    record.statusX = 600, record.statusY = 400;
    record.statusShown = 1;
    ASSERT_NO_FATAL_FAILURE(WriteDataFile(record));

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        exited = false;
        pid = StartProgramIn(folder, {{"KORVADIN_MIDI_API", "jack"}});
        ASSERT_GE(pid, 0);
        const Window mainWindow = WaitForWindowOf(pid, MAIN_WINDOW_TITLE, 30s);
        ASSERT_NE(mainWindow, 0u) << Log();
        const Window status = WaitForWindowOf(pid, "Status", 10s);
        ASSERT_NE(status, 0u) << Log();

        const ScreenRect main = SettledOuterRect(mainWindow);
        const ScreenRect log = SettledOuterRect(status);
        EXPECT_EQ(main.x, 300);
        EXPECT_EQ(main.y, 200);
        EXPECT_EQ(log.x, 600);
        EXPECT_EQ(log.y, 400);
        // The whole screen, for a person to look at.
        const std::string shot = std::string(KORVADIN_SCREENSHOT_DIR) + "/stored-places-" +
                                 std::to_string(start) + ".png";
        EXPECT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);

        const MainDataRecord back = CloseAndReadBack(mainWindow);
        EXPECT_EQ(back.frameX, 300);
        EXPECT_EQ(back.frameY, 200);
        EXPECT_EQ(back.frameWidth, 800);
        EXPECT_EQ(back.frameHeight, 580);
        EXPECT_EQ(back.statusX, 600);
        EXPECT_EQ(back.statusY, 400);
        EXPECT_EQ(back.statusWidth, 398);
        EXPECT_EQ(back.statusHeight, 482);
        EXPECT_EQ(back.statusShown, 1);
    }
}

}  // namespace
