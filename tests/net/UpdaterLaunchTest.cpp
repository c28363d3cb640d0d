/*
 * Checks LaunchUpdater, which writes an updater image into the folder as "updater" and starts it.
 * One test replaces an old file and reads the start line back from a fake script. The other blocks
 * the old updater with a folder and expects the callback, no write and no process.
 */
#include "ArchiveMaker.h"
#include "net/UpdaterLaunch.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Stands in for the updater: notes how it was started.
const std::string FAKE_UPDATER = "#!/bin/sh\necho \"$0 $*\" > \"$(dirname \"$0\")/started.txt\"\n";

// Polls every 10 ms, at most 200 times (about 2 s), then gives its answer from one last look.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 200 && !FileExists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return FileExists(path);
}

TEST(UpdaterLaunch, ImageIsWrittenByteForByteAndStartedByFullPath) {
    TempFolder folder;
    // An updater is already in place, so the image must replace it, not be added to it.
    WriteFile(folder / "updater", std::string("an old updater"));
    const UpdaterImage image{reinterpret_cast<const unsigned char*>(FAKE_UPDATER.data()),
                             FAKE_UPDATER.size()};
    bool told = false;
    const UpdaterLaunchResult result =
        LaunchUpdater(folder.Path(), image, 4242, 0, [&told] { told = true; });
    EXPECT_FALSE(told);
    EXPECT_TRUE(result.written);
    EXPECT_GT(result.pid, 0);
    EXPECT_EQ(ReadFile(folder / "updater"), FAKE_UPDATER);
    struct stat info;
    ASSERT_EQ(::stat((folder / "updater").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    ASSERT_TRUE(WaitForFile(folder / "started.txt"));
    // The shell creates started.txt on its redirect before echo writes into it, so the file can
    // still be empty when it first appears.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // "$0" shows the updater was started by its full path in the folder, and the 4242 passed in
    // comes back as --WID=4242.
    EXPECT_EQ(ReadFile(folder / "started.txt"), folder / "updater --WID=4242\n");
}

TEST(UpdaterLaunch, OldUpdaterThatCannotBeRemovedIsReportedAndNotOverwritten) {
    TempFolder folder;
    // A folder in its place cannot be removed like a file, whoever runs the test.
    ASSERT_EQ(::mkdir((folder / "updater").c_str(), 0755), 0);
    WriteFile(folder / "updater/keep", std::string("kept"));
    bool told = false;
    const std::string other = "#!/bin/sh\n";
    const UpdaterLaunchResult result = LaunchUpdater(
        folder.Path(), {reinterpret_cast<const unsigned char*>(other.data()), other.size()}, 7, 0,
        [&told] { told = true; });
    EXPECT_TRUE(told);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.pid, 0);
    EXPECT_EQ(ReadFile(folder / "updater/keep"), "kept");
}

}  // namespace
