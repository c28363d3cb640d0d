/*
 * Builds ZIP archives byte by byte for tests, with every entry stored uncompressed, and holds the
 * small file helpers the tests share. MakeZip writes each entry's local header and data into one
 * buffer while it builds the matching central directory record in a second buffer. It then appends
 * that directory and the end record. MakeSignedArchive hands the result to TestKeys::Sign, and
 * each TestKeys object makes its own key pair.
 */
#include "ArchiveMaker.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Bitwise CRC-32 as ZIP uses it: start from all ones, shift out one bit at a time, and XOR the
// reflected polynomial only when the bit shifted out was 1, since 0 - (crc & 1) is either all ones
// or zero; the result is inverted at the end.
uint32_t Crc32(const std::string& data) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Little-endian, as every ZIP field is; U32(0x12345678) writes 78 56 34 12, low half first.
void U16(std::vector<unsigned char>& out, uint32_t value) {
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

void U32(std::vector<unsigned char>& out, uint32_t value) {
    U16(out, value & 0xFFFF);
    U16(out, value >> 16);
}

}  // namespace

std::vector<unsigned char> MakeZip(const std::vector<ZipItem>& items) {
    std::vector<unsigned char> zip, directory;
    for (const ZipItem& item : items) {
        // Taken before the header is written, because the directory entry must point at the start
        // of its local header.
        const uint32_t offset = uint32_t(zip.size());
        const uint32_t crc = Crc32(item.data);
        const uint32_t size = uint32_t(item.data.size());
        // A claimedSize of 0 means the true size. Any other value goes only into the
        // uncompressed-size fields, while the true length stays in the compressed-size fields,
        // which mark where stored data ends.
        const uint32_t claimed = item.claimedSize ? item.claimedSize : size;
        U32(zip, 0x04034b50);
        U16(zip, 10);  // version needed
        U16(zip, 0);   // flags
        U16(zip, 0);   // stored
        U16(zip, 0);
        U16(zip, 0x21);  // time and date
        U32(zip, crc);
        U32(zip, size);
        U32(zip, claimed);
        U16(zip, uint32_t(item.name.size()));
        U16(zip, 0);
        zip.insert(zip.end(), item.name.begin(), item.name.end());
        zip.insert(zip.end(), item.data.begin(), item.data.end());

        U32(directory, 0x02014b50);
        U16(directory, 0x0314);  // made by Unix
        U16(directory, 10);
        U16(directory, 0);
        U16(directory, 0);
        U16(directory, 0);
        U16(directory, 0x21);
        U32(directory, crc);
        U32(directory, size);
        U32(directory, claimed);
        U16(directory, uint32_t(item.name.size()));
        U16(directory, 0);
        U16(directory, 0);
        U16(directory, 0);
        U16(directory, 0);
        // The Unix type and permission bits go in the upper half of the external attributes, so
        // 0100755 is written as 0x81ED0000.
        U32(directory, item.unixMode << 16);
        U32(directory, offset);
        directory.insert(directory.end(), item.name.begin(), item.name.end());
    }
    const uint32_t directoryStart = uint32_t(zip.size());
    zip.insert(zip.end(), directory.begin(), directory.end());
    U32(zip, 0x06054b50);
    U16(zip, 0);
    U16(zip, 0);
    U16(zip, uint32_t(items.size()));
    U16(zip, uint32_t(items.size()));
    U32(zip, uint32_t(directory.size()));
    U32(zip, directoryStart);
    U16(zip, 0);
    return zip;
}

TestKeys::TestKeys() {
    UpdateSignature::MakeKeyPair(publicKey, secretKey);
}

std::string TestKeys::PublicHex() const {
    return UpdateSignature::ToHex(publicKey, sizeof publicKey);
}

std::vector<unsigned char> TestKeys::Sign(const std::vector<unsigned char>& zip,
                                          const std::string& version) const {
    return UpdateSignature::Sign(zip, version, secretKey);
}

std::vector<unsigned char> MakeSignedArchive(const std::vector<ZipItem>& items,
                                             const std::string& version, const TestKeys& keys) {
    return keys.Sign(MakeZip(items), version);
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

bool WriteFile(const std::string& path, const std::string& text) {
    return WriteFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path) {
    struct stat info;
    // Uses lstat, so a symbolic link counts as existing even when its target does not.
    return ::lstat(path.c_str(), &info) == 0;
}

