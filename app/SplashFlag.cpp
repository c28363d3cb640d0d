#include "app/SplashFlag.h"

#include <cstdint>
#include <fstream>

unsigned char ReadSplashScreenFlag(const std::string& path, const std::string& version)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return 1;

    const std::string expected = "KOV " + version;
    unsigned char count[4];
    if (!file.read(reinterpret_cast<char*>(count), 4))
        return 1;   // empty or shorter than a string count
    const std::uint32_t length = std::uint32_t(count[0]) | std::uint32_t(count[1]) << 8
                               | std::uint32_t(count[2]) << 16 | std::uint32_t(count[3]) << 24;
    // Compare the lengths before reading: a hostile count never sizes a buffer.
    if (length != expected.size())
        return 1;
    std::string header(length, '\0');
    if (!file.read(&header[0], length) || header != expected)
        return 1;

    char flag;
    if (!file.get(flag))
        return 1;
    return static_cast<unsigned char>(flag);
}
