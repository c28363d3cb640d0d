/*
 * Appends values to the in-memory image in the order the reader reads them back; each int32 goes
 * least significant byte first, so 0x01020304 is stored as 04 03 02 01.
 */
#include "storage/ByteWriter.h"

void ByteWriter::WriteInt32(int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    image.insert(image.end(), bytes, bytes + 4);
}

void ByteWriter::WriteBytes(const void* data, size_t count) {
    const uint8_t* from = static_cast<const uint8_t*>(data);
    image.insert(image.end(), from, from + count);
}

void ByteWriter::WriteString(const std::string& text) {
    WriteInt32(static_cast<int32_t>(text.size()));
    WriteBytes(text.data(), text.size());
}
