#pragma once
// A 1 x 1 picture in the BMP format (file header, info header, one pixel):
// a strip's picture that loads, for kits that tests and benchmarks write.

#include <cstdint>
#include <string>

inline std::string OnePixelBitmap() {
    auto le32 = [](uint32_t v) {
        return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF),
                           char(v >> 24 & 0xFF)};
    };
    auto le16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; };
    const std::string pixel("\x40\x80\xC0\x00", 4);  // one BGR pixel, row padded to 4 bytes
    std::string info = le32(40) + le32(1) + le32(1) + le16(1) + le16(24) + le32(0) +
                       le32(static_cast<uint32_t>(pixel.size())) + le32(2835) + le32(2835) +
                       le32(0) + le32(0);
    const uint32_t offset = 14 + static_cast<uint32_t>(info.size());
    return "BM" + le32(offset + static_cast<uint32_t>(pixel.size())) + le32(0) + le32(offset) +
           info + pixel;
}
