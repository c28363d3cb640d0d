/*
 * Reads the central directory of a ZIP archive from its bytes in memory. It finds the end record
 * through UpdateSignature::FindEndRecord and checks that record's fields. It then walks the fixed
 * 46-byte directory records, each followed by its name, extra field and comment. Any failure
 * returns a fresh directory holding only the error, so entries gathered before the failure are
 * dropped. ok is set only after all `count` records were read.
 */
#include "net/ZipDirectory.h"

#include "net/UpdateSignature.h"

namespace {

constexpr uint32_t DIRECTORY_MARK = 0x02014b50;
constexpr size_t DIRECTORY_RECORD_BYTES = 46;

// Little-endian: the bytes 0x34 then 0x12 give 0x1234.
uint16_t U16(const std::vector<unsigned char>& bytes, size_t at) {
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

uint32_t U32(const std::vector<unsigned char>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

ZipDirectory Broken(const std::string& why) {
    ZipDirectory directory;
    directory.error = why;
    return directory;
}

}  // namespace

ZipDirectory ReadZipDirectory(const std::vector<unsigned char>& archive, size_t maxEntries) {
    const long end = UpdateSignature::FindEndRecord(archive);
    if (end < 0) return Broken("not a ZIP archive");
    const size_t record = size_t(end);
    // Both disk-number fields must be zero.
    if (U16(archive, record + 4) != 0 || U16(archive, record + 6) != 0)
        return Broken("archives split over several disks are not accepted");
    const size_t count = U16(archive, record + 10);
    const uint64_t directorySize = U32(archive, record + 12);
    const uint64_t directoryStart = U32(archive, record + 16);
    // The entry count on this disk and the total count must agree.
    if (count != U16(archive, record + 8)) return Broken("the archive's directory is damaged");
    if (count > maxEntries) return Broken("the archive holds too many entries");
    // The directory must end at or before the end record. The sum is taken in 64 bits, so two
    // 32-bit fields cannot wrap.
    if (directoryStart + directorySize > record)
        return Broken("the archive's directory is damaged");

    ZipDirectory directory;
    size_t at = size_t(directoryStart);
    const size_t stop = size_t(directoryStart + directorySize);
    for (size_t i = 0; i < count; ++i) {
        // Every record must fit before the directory's end and begin with the directory mark.
        if (at + DIRECTORY_RECORD_BYTES > stop || U32(archive, at) != DIRECTORY_MARK)
            return Broken("the archive's directory is damaged");
        ZipDirectoryEntry entry;
        entry.madeBy = U16(archive, at + 4);
        entry.flags = U16(archive, at + 8);
        entry.compressedSize = U32(archive, at + 20);
        entry.size = U32(archive, at + 24);
        const size_t nameLength = U16(archive, at + 28);
        const size_t extraLength = U16(archive, at + 30);
        const size_t commentLength = U16(archive, at + 32);
        entry.externalAttributes = U32(archive, at + 38);
        // Three variable-length fields follow the fixed part. Checking `next` against `stop` also
        // keeps the name copied below inside the directory.
        const size_t next = at + DIRECTORY_RECORD_BYTES + nameLength + extraLength + commentLength;
        if (next > stop) return Broken("the archive's directory is damaged");
        // Sizes too large for the plain format mean the 64-bit extension,
        // which no update archive needs.
        if (entry.size == 0xFFFFFFFF || entry.compressedSize == 0xFFFFFFFF)
            return Broken("the archive's entries are too large");
        // The name bytes are copied exactly as stored.
        entry.name.assign(archive.begin() + long(at + DIRECTORY_RECORD_BYTES),
                          archive.begin() + long(at + DIRECTORY_RECORD_BYTES + nameLength));
        directory.entries.push_back(std::move(entry));
        at = next;
    }
    // Reached only when all `count` records parsed.
    directory.ok = true;
    return directory;
}
