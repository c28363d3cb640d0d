#include "dialogs/LogFile.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogFileTest : public ::testing::Test {
protected:
    const TempFolder ownFolder{"logfile"};
    const std::string folder = ownFolder.Path();
};

TEST_F(LogFileTest, AppendsEachLineWithALineFeedAndNeverTruncates) {
    const std::string path = folder + "/statusLog.txt";
    std::ofstream(path) << "from an earlier run\n";
    LogFile log(path);
    EXPECT_EQ(log.Append("not logged"), LogFile::Result::Off);
    log.SetOn(true);
    EXPECT_EQ(log.Append("Midi Note-ON: ch-10 note-38 vel-100"), LogFile::Result::Written);
    EXPECT_EQ(log.Append("153 38 100 "), LogFile::Result::Written);
    log.SetOn(false);
    EXPECT_EQ(log.Append("after switching off"), LogFile::Result::Off);
    EXPECT_EQ(Contents(path),
              "from an earlier run\nMidi Note-ON: ch-10 note-38 vel-100\n153 38 100 \n");
}

TEST_F(LogFileTest, CreatesAMissingFile) {
    LogFile log(folder + "/midiLog.txt");
    log.SetOn(true);
    EXPECT_EQ(log.Append("128 38 0 "), LogFile::Result::Written);
    EXPECT_EQ(Contents(folder + "/midiLog.txt"), "128 38 0 \n");
}

// A file that cannot be written: a folder in its place, a folder without
// write permission, a full device. Logging stops with one message that
// names the file, and nothing more is tried until it is switched on again.
TEST_F(LogFileTest, AFileThatCannotBeWrittenSwitchesLoggingOffWithAMessage) {
    struct Case {
        const char* name;
        std::string path;
    };
    ASSERT_EQ(::mkdir((folder + "/statusLog.txt").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((folder + "/locked").c_str(), 0555), 0);
    const bool root = ::geteuid() == 0;
    std::vector<Case> cases = {{"folder in the file's place", folder + "/statusLog.txt"},
                               {"missing folder", folder + "/gone/statusLog.txt"},
                               {"full device", "/dev/full"}};
    if (!root) cases.push_back({"read-only folder", folder + "/locked/statusLog.txt"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogFile log(c.path);
        log.SetOn(true);
        EXPECT_EQ(log.Append("line"), LogFile::Result::Failed);
        EXPECT_FALSE(log.IsOn());
        EXPECT_NE(log.FailureMessage().find(c.path), std::string::npos) << log.FailureMessage();
        EXPECT_EQ(log.Append("next line"), LogFile::Result::Off);
    }
}

// A disk that fills up in the middle of a line: the kernel takes the part that
// fits and refuses the rest. Simulated by a cap on the size of files this
// process may write (with SIGXFSZ ignored, a write beyond it is cut short at
// the cap and the next one fails with EFBIG, as a full disk does with
// ENOSPC). The file keeps every whole line before and no part of the broken
// one.
TEST_F(LogFileTest, ALineThatDoesNotFitLeavesNoHalfLine) {
    const std::string line = "Midi Note-ON: ch-10 note-38 vel-100";
    struct Case {
        const char* name;
        size_t room;  // bytes the disk still takes after the lines before
    } cases[] = {{"cut inside the text", 10}, {"cut before the line feed", line.size()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/statusLog.txt";
        std::ofstream(path, std::ios::trunc) << "from an earlier run\n";
        LogFile log(path);
        log.SetOn(true);
        ASSERT_EQ(log.Append("153 38 100 "), LogFile::Result::Written);

        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit cap = old;
        cap.rlim_cur = Contents(path).size() + c.room;
        auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cap), 0);
        const LogFile::Result result = log.Append(line);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_EQ(result, LogFile::Result::Failed);
        EXPECT_FALSE(log.IsOn());
        EXPECT_NE(log.FailureMessage().find(path), std::string::npos);
        EXPECT_EQ(Contents(path), "from an earlier run\n153 38 100 \n");
        // Switched on again with room on the disk, the next line follows on.
        log.SetOn(true);
        EXPECT_EQ(log.Append(line), LogFile::Result::Written);
        EXPECT_EQ(Contents(path), "from an earlier run\n153 38 100 \n" + line + "\n");
    }
}

}  // namespace
