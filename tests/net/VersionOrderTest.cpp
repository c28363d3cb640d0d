/*
 * Checks IsNewerVersion and CompareVersions, which order versions byte by byte and then by length.
 */
#include "net/VersionOrder.h"

#include <gtest/gtest.h>

namespace {

// Byte order decides before length: "0.43" beats "0.427b" at '3' over '2', while "0.427b" beats
// its own prefix "0.427" by being longer.
TEST(VersionOrder, NewerIsByteOrderThenLength) {
    struct Case {
        const char* candidate;
        const char* running;
        bool newer;
    } const cases[] = {
        {"0.6", "0.521", true},    {"0.521", "0.521", false}, {"0.5", "0.521", false},
        {"0.427b", "0.427", true}, {"0.43", "0.427b", true},  {"0.435", "0.5", false},
        {"", "0.521", false},      {"1.0", "0.999", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.candidate) + " against " + c.running);
        EXPECT_EQ(IsNewerVersion(c.candidate, c.running), c.newer);
    }
    EXPECT_EQ(CompareVersions("0.521", "0.521"), 0);
    EXPECT_LT(CompareVersions("0.5", "0.521"), 0);
}

}  // namespace
