/*
 * Checks ReadSplashScreenFlag against a table of data files. In the table it returns 0 only when
 * the length-prefixed header is exactly "KOV 0.521" and a zero byte follows it; missing, empty,
 * truncated, overlong, flagless or other-version files all give 1.
 */
#include "app/SplashFlag.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// The file string of the data file: int32 little-endian byte count, bytes.
std::string FileString(const std::string& text) {
    const auto n = static_cast<uint32_t>(text.size());
    // Lowest byte first: "KOV 0.521" is 9 bytes and gets the prefix 09 00 00 00.
    std::string out{char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF),
                    char(n >> 24 & 0xFF)};
    return out + text;
}

struct SplashCase {
    const char* name;
    bool exists;
    std::string content;
    unsigned char expected;
};

TEST(SplashFlag, ShownUnlessAFileOfThisVersionSwitchesItOff) {
    // The process id in the name keeps test runs that run at once from sharing one file.
    const std::string path = "splash-flag-test-" + std::to_string(::getpid()) + ".dat";
    const std::vector<SplashCase> cases = {
        {"no data file", false, "", 1},
        {"empty data file", true, "", 1},
        {"this version, flag off", true, FileString("KOV 0.521") + '\0' + "rest", 0},
        {"this version, flag on", true, FileString("KOV 0.521") + '\1', 1},
        {"another version, flag off", true, FileString("KOV 0.520") + '\0', 1},
        {"a longer header that starts alike", true, FileString("KOV 0.5210") + '\0', 1},
        {"this version with a stored NUL and more", true,
         FileString(std::string("KOV 0.521\0xx", 12)) + '\0', 1},
        {"header without the flag byte", true, FileString("KOV 0.521"), 1},
        {"count larger than the file", true, std::string("\xff\xff\xff\x7f", 4) + "KOV", 1},
        {"truncated count", true, std::string("\x09\x00", 2), 1},
    };
    for (const SplashCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file before each case keeps the last case's file from leaking into "no data
        // file".
        std::remove(path.c_str());
        if (c.exists) std::ofstream(path, std::ios::binary) << c.content;
        EXPECT_EQ(ReadSplashScreenFlag(path, "0.521"), c.expected);
    }
    std::remove(path.c_str());
}

}  // namespace
