#include <gtest/gtest.h>

// Keeps the test run meaningful while the subsystems are still arriving:
// the toolchain, GoogleTest and ctest's labels all work.
TEST(Build, ToolchainCompilesAndRunsTests) {
    EXPECT_EQ(sizeof(int), 4u);
}
