#pragma once
// Builds the image of one of the program's little-endian files in memory, so
// that it reaches the disk in one atomic save (AtomicSave.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ByteWriter {
public:
    void WriteInt32(int32_t value);
    void WriteByte(uint8_t value) { image.push_back(value); }
    void WriteFlag(bool flag) { image.push_back(flag ? 1 : 0); }
    void WriteBytes(const void* data, size_t count);
    // A file string: int32 byte count, then the text's bytes (UTF-8).
    void WriteString(const std::string& text);

    void Reserve(size_t count) { image.reserve(count); }
    void Clear() { image.clear(); }
    const std::vector<uint8_t>& bytes() const { return image; }
    // Hands the image over; the writer is empty afterwards.
    std::vector<uint8_t> Release() { return std::move(image); }
    size_t size() const { return image.size(); }

private:
    std::vector<uint8_t> image;
};
