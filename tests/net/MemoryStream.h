/*
 * A ByteStream for tests, backed by two byte vectors: Read hands out `input` from `position` on,
 * and a read longer than what is left fails and moves `position` to the end, so every later read
 * fails too; Write appends to `output` unless `failWrites` is set.
 */
#pragma once
// A connection made of byte fixtures: reads come from `input` (a read past
// its end fails, like a server that closed), writes are recorded.

#include <cstring>
#include <string>
#include <vector>

#include "net/ByteStream.h"

class MemoryStream : public ByteStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<unsigned char> bytes) : input(std::move(bytes)) {}

    bool Read(void* data, size_t size) override {
        // Comparing against the remaining count cannot overflow, as `size + position` could; with
        // 10 bytes and `position` 8, a 4-byte read fails.
        if (size > input.size() - position) {
            position = input.size();
            return false;
        }
        std::memcpy(data, input.data() + position, size);
        position += size;
        return true;
    }
    bool Write(const void* data, size_t size) override {
        if (failWrites) return false;
        const auto* bytes = static_cast<const unsigned char*>(data);
        output.insert(output.end(), bytes, bytes + size);
        return true;
    }

    // Lowest byte first: 0x01020304 appends 04 03 02 01.
    void AppendInt32(int32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            input.push_back(static_cast<unsigned char>(uint32_t(value) >> shift));
    }
    void Append(const std::vector<unsigned char>& bytes) {
        input.insert(input.end(), bytes.begin(), bytes.end());
    }
    size_t Unread() const { return input.size() - position; }

    std::vector<unsigned char> input, output;
    size_t position = 0;
    bool failWrites = false;
};
