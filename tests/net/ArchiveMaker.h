#pragma once
// Update archives for tests: ZIP files written entry by entry (stored, so
// that names, modes and sizes are exactly what the test says, hostile ones
// included), signed with a key pair of the test's own.

#include <cstdint>
#include <string>
#include <vector>

#include "net/UpdateSignature.h"
#include "tests/support/TempFolder.h"

struct ZipItem {
    std::string name;
    std::string data;
    uint32_t unixMode = 0100644;  // type and permission bits
    // Lie about the unpacked size in the directory (0: tell the truth).
    uint32_t claimedSize = 0;
};

inline ZipItem Folder(const std::string& name) {
    return ZipItem{name, "", 040755, 0};
}
inline ZipItem Executable(const std::string& name, const std::string& data) {
    return ZipItem{name, data, 0100755, 0};
}
inline ZipItem Link(const std::string& name, const std::string& target) {
    return ZipItem{name, target, 0120777, 0};
}

std::vector<unsigned char> MakeZip(const std::vector<ZipItem>& items);

struct TestKeys {
    TestKeys();
    std::string PublicHex() const;
    std::vector<unsigned char> Sign(const std::vector<unsigned char>& zip,
                                    const std::string& version) const;
    unsigned char publicKey[UpdateSignature::PUBLIC_KEY_BYTES];
    unsigned char secretKey[UpdateSignature::SECRET_KEY_BYTES];
};

// A signed archive of `items` for `version`.
std::vector<unsigned char> MakeSignedArchive(const std::vector<ZipItem>& items,
                                             const std::string& version, const TestKeys& keys);

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
bool WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
