#pragma once
// Reads the program's little-endian files from a byte buffer without ever
// going past its end. Every read is bounded by the bytes left: a read that
// would run past the end, or a count that cannot be right, stops the reader.
// From then on every read returns its default (0, false, the empty text) and
// consumes nothing, so a reader of a damaged file walks on safely and asks
// status() once at the end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BoundedReader {
public:
    enum Status {
        READ_OK,    // every read so far was whole
        PAST_END,   // a read wanted more bytes than were left: the file is short
        BAD_COUNT,  // a stored count was negative or above its limit: the file is corrupt
    };

    // The buffer is not copied; it must outlive the reader.
    BoundedReader(const uint8_t* data, size_t size);
    explicit BoundedReader(const std::vector<uint8_t>& bytes);

    int32_t ReadInt32();
    uint8_t ReadByte();
    bool ReadFlag();  // one byte; anything but 0 reads as set
    // Copies count bytes into out; on failure out is left as it was.
    bool ReadBytes(void* out, size_t count);
    // A file string: int32 byte count, then the bytes. A count above maxBytes
    // or below 0 is BAD_COUNT; one beyond the bytes left is PAST_END. The text
    // ends at a stored NUL; bytes that are not UTF-8 are read as Latin-1 and
    // returned as UTF-8.
    std::string ReadString(size_t maxBytes = DEFAULT_MAX_TEXT);
    // An int32 count of elements of elementSize bytes that follow: BAD_COUNT
    // below 0 or above maxCount, PAST_END when they cannot all be there.
    // Returns 0 on failure.
    int32_t ReadCount(int32_t maxCount, size_t elementSize);

    Status status() const { return state; }
    bool failed() const { return state != READ_OK; }
    size_t offset() const { return position; }
    size_t left() const { return size - position; }

    // No program text comes near this; a longer count means a broken file.
    static constexpr size_t DEFAULT_MAX_TEXT = 65536;

private:
    bool Take(size_t count);  // true when count bytes are left; else PAST_END

    const uint8_t* data;
    size_t size;
    size_t position = 0;
    Status state = READ_OK;
};

// Reads a whole file into bytes. A missing or unreadable file, or one larger
// than maxBytes, gives false and a message in error (when not null).
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes,
                   std::string* error);
