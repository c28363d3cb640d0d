/*
 * Checks the crash reporter from both ends. The first test runs inside a death test: the child
 * process installs the report, then dies by SIGSEGV, SIGABRT or SIGFPE, and the parent reads the
 * file it left behind. The second test checks how a report left by an earlier run is picked up. A
 * pending report is handed to a handler only once one is set, and it is handed over once. Each
 * test gets its own file in the temporary folder, deleted before and after, and the handler is
 * cleared afterwards so no later test reaches a handler that is gone.
 */
#include "app/CrashReport.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <algorithm>
#include <iterator>

namespace {

class CrashReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Death tests run the statement in a fresh copy of this binary, so the
        // name must not depend on the process.
        path = ::testing::TempDir() + "korvadin-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        // A report left over from an earlier run would make the file checks pass without a new
        // write.
        std::remove(path.c_str());
    }
    void TearDown() override {
        // The second test's handler captures a local vector by reference, so it must not outlive
        // that test.
        CrashReport::SetHandler(nullptr);
        std::remove(path.c_str());
    }

    // A real fault, not one the undefined-behaviour sanitizer stops first.
    __attribute__((no_sanitize("undefined"))) static void CrashWith(int signal,
                                                                    const std::string& reportPath) {
        CrashReport::Install(reportPath);
        // The SIGSEGV case makes a real null write so the handler sees a real fault; the other
        // signals are raised directly.
        if (signal == SIGSEGV) {
            volatile int* nowhere = nullptr;
            *nowhere = 1;
        }
        std::raise(signal);
    }

    std::string path;
};

struct FatalCase {
    int signal;
    const char* name;
};

TEST_F(CrashReportTest, AFatalSignalLeavesAReportAndStillEndsTheProcessBySignal) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    const FatalCase cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}};
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(path.c_str());
        // The child must still die by the same signal, so writing the report must not swallow it;
        // the file is read here in the parent.
        EXPECT_EXIT(CrashWith(c.signal, path), ::testing::KilledBySignal(c.signal), "");

        std::ifstream file(path);
        ASSERT_TRUE(file) << "no report was written";
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // For example, SIGSEGV on Linux is 11, so the report must contain "signal 11 (SIGSEGV)".
        EXPECT_NE(text.find("signal " + std::to_string(c.signal) + " (" + c.name + ")"),
                  std::string::npos)
            << text;
        // backtrace_symbols_fd writes one line per frame, each naming its binary.
        const auto backtrace = text.find("Backtrace:\n");
        ASSERT_NE(backtrace, std::string::npos);
        // The heading plus at least three frame lines, counted as newlines from "Backtrace:"
        // onward.
        EXPECT_GE(std::count(text.begin() + backtrace, text.end(), '\n'), 4) << text;
    }
}

TEST_F(CrashReportTest, APendingReportIsOfferedOnceAndOnlyWhenSomeoneShowsIt) {
    std::ofstream(path) << "Korvadin crashed: signal 11 (SIGSEGV)\n";

    // With no handler set nothing is shown, so the call returns false and leaves the file in
    // place.
    EXPECT_FALSE(CrashReport::OfferPending(path, nullptr));
    EXPECT_TRUE(std::ifstream(path).good()) << "the report must wait for a window that shows it";

    std::vector<std::string> offered;
    CrashReport::SetHandler(
        [&](const std::string& report, Program*) { offered.push_back(report); });
    EXPECT_TRUE(CrashReport::OfferPending(path, nullptr));
    // The first offer deleted the file, as the check below confirms, so a second offer finds
    // nothing.
    EXPECT_FALSE(CrashReport::OfferPending(path, nullptr));

    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], "Korvadin crashed: signal 11 (SIGSEGV)\n");
    EXPECT_FALSE(std::ifstream(path).good());
}

}  // namespace
