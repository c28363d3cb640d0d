#include "storage/BoundedReader.h"

#include "storage/Conversions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

BoundedReader::BoundedReader(const uint8_t* bytes, size_t count) : data(bytes), size(count) {
    if (!data) size = 0;
}

BoundedReader::BoundedReader(const std::vector<uint8_t>& bytes)
    : BoundedReader(bytes.data(), bytes.size()) {}

bool BoundedReader::Take(size_t count) {
    if (state != READ_OK) return false;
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
    const size_t length = strnlen(text, static_cast<size_t>(count));
    bool plain = true;  // pure ASCII needs no conversion, the common case
    for (size_t i = 0; i < length && plain; ++i) plain = static_cast<unsigned char>(text[i]) < 0x80;
    if (plain) return std::string(text, length);
    return ConvToStdString(TextFromBytes(text, length));
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes,
                   std::string* error) {
    bytes.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (error) *error = "can't open file '" + path + "' (" + std::strerror(errno) + ")";
        return false;
    }
    bool ok = true;
    uint8_t block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        if (bytes.size() + got > maxBytes) {
            if (error) *error = "file '" + path + "' is too large";
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    if (ok && std::ferror(file)) {
        if (error) *error = "can't read file '" + path + "' (" + std::strerror(errno) + ")";
        ok = false;
    }
    std::fclose(file);
    if (!ok) bytes.clear();
    return ok;
}
