#include "tests/support/CrashStacks.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

// Not inlined, so that its name stands in the stack of the crash.
[[gnu::noinline]] void WriteThroughNullOnPurpose() {
    // Read at run time, so the compiler cannot see that it is null.
    volatile std::uintptr_t nowhere = 0;
    *reinterpret_cast<volatile int*>(nowhere) = 1;
}

// Run only by the test below, in a process of its own.
TEST(CrashStacks, DISABLED_CrashesOnPurposeBesideAWaitingThread) {
    std::atomic<bool> running{true};
    std::thread waiting([&] {
        while (running) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    WriteThroughNullOnPurpose();
    running = false;
    waiting.join();
}

TEST(CrashStacks, ATestProcessThatCrashesPrintsEveryThreadsStackAndStillDiesOfItsSignal) {
    if (!CrashStacksInstalled()) GTEST_SKIP() << "a sanitizer prints its own report of a crash";
    const std::string command =
        "/proc/" + std::to_string(::getpid()) +
        "/exe --gtest_also_run_disabled_tests "
        "--gtest_filter=CrashStacks.DISABLED_CrashesOnPurposeBesideAWaitingThread 2>&1";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    std::array<char, 4096> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), child) != nullptr) output += chunk.data();
    const int status = ::pclose(child);
    // A machine that lets no process trace another (a container's rules) gets
    // the signal line and gdb's refusal, and the test cannot look further.
    if (output.find("ptrace: Operation not permitted") != std::string::npos)
        GTEST_SKIP() << "this machine lets no process attach to another:\n" << output;

    EXPECT_NE(output.find("fatal signal SIGSEGV"), std::string::npos) << output;
    EXPECT_NE(output.find("WriteThroughNullOnPurpose"), std::string::npos)
        << "the crashing thread's stack was not printed:\n" << output;
    EXPECT_NE(output.find("Thread 2"), std::string::npos)
        << "the other thread's stack was not printed:\n" << output;
    // The shell that ran it reports a death by signal as 128 + its number.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV) << output;
}

}  // namespace
