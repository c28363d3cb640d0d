/*
 * Implements the bounded reads over a borrowed buffer, and a whole-file reader that fills such a
 * buffer. Take is the single gate: each read asks it for its bytes first, and its first failure
 * sets the status and moves the position to the end, so every later read sees a stopped reader.
 * Counts and strings are checked against their limit before their bytes are taken, so a damaged
 * length gives BAD_COUNT rather than a huge read.
 */
#include "storage/BoundedReader.h"

#include "storage/Conversions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

BoundedReader::BoundedReader(const uint8_t* bytes, size_t count) : data(bytes), size(count) {
    // With no buffer the size is 0, so any read of one byte or more stops the reader with
    // PAST_END.
    if (!data) size = 0;
}

BoundedReader::BoundedReader(const std::vector<uint8_t>& bytes)
    : BoundedReader(bytes.data(), bytes.size()) {}

bool BoundedReader::Take(size_t count) {
    if (state != READ_OK) return false;
    // The position never passes size, so this subtraction cannot wrap.
    if (count > size - position) {
        state = PAST_END;
        position = size;  // what follows a cut cannot be trusted
        return false;
    }
    return true;
}

int32_t BoundedReader::ReadInt32() {
    if (!Take(4)) return 0;
    const uint8_t* p = data + position;
    position += 4;
    // The least significant byte comes first: 01 00 00 80 reads as 0x80000001, which is a negative
    // int32.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

uint8_t BoundedReader::ReadByte() {
    if (!Take(1)) return 0;
    return data[position++];
}

bool BoundedReader::ReadFlag() {
    return ReadByte() != 0;
}

bool BoundedReader::ReadBytes(void* out, size_t count) {
    if (!Take(count)) return false;
    if (count > 0) std::memcpy(out, data + position, count);
    position += count;
    return true;
}

int32_t BoundedReader::ReadCount(int32_t maxCount, size_t elementSize) {
    const int32_t count = ReadInt32();
    if (state != READ_OK) return 0;
    if (count < 0 || count > maxCount) {
        state = BAD_COUNT;
        return 0;
    }
    // The elements are only checked, not consumed: a count of 3 with elementSize 8 needs 24 bytes
    // left and leaves the position just after the count.
    if (!Take(static_cast<size_t>(count) * elementSize)) return 0;
    return count;
}

std::string BoundedReader::ReadString(size_t maxBytes) {
    const int32_t count = ReadInt32();
    if (state != READ_OK) return std::string();
    if (count < 0 || static_cast<size_t>(count) > maxBytes) {
        state = BAD_COUNT;
        return std::string();
    }
    if (!Take(static_cast<size_t>(count))) return std::string();
    const char* text = reinterpret_cast<const char*>(data + position);
    position += static_cast<size_t>(count);
    // All count bytes are consumed, but the text stops at the first NUL among them.
    const size_t length = strnlen(text, static_cast<size_t>(count));
    bool plain = true;  // pure ASCII needs no conversion, the common case
    for (size_t i = 0; i < length && plain; ++i) plain = static_cast<unsigned char>(text[i]) < 0x80;
    if (plain) return std::string(text, length);
    return ConvToStdString(TextFromBytes(text, length));
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes,
                   std::string* error) {
    bytes.clear();
    const auto fail = [&](const std::string& what, int code) {
        if (error) *error = what + " '" + path + "' (" + std::strerror(code) + ")";
        bytes.clear();
        return false;
    };
    // Not blocking on open: a named pipe chosen as a file must not hang the program.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail("can't open file", errno);
    struct stat info;
    if (fstat(fd, &info) != 0) {
        const int code = errno;
        close(fd);
        return fail("can't open file", code);
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return fail("can't open file", S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    }
    // A file over the limit is refused before any memory is reserved for it.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        close(fd);
        return fail("can't read file", EFBIG);
    }
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t done = read(fd, bytes.data() + got, bytes.size() - got);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) {
            const int code = errno;
            close(fd);
            return fail("can't read file", code);
        }
        if (done == 0) break;  // the file shrank while being read
        got += static_cast<size_t>(done);
    }
    close(fd);
    // Keeps only the bytes read, in case the file shrank after fstat.
    bytes.resize(got);
    return true;
}
