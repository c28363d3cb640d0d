#pragma once
// The central directory of a ZIP archive read straight from its bytes, so
// that entry names are judged exactly as stored (no separator conversion)
// before anything is unpacked.

#include <cstdint>
#include <string>
#include <vector>

struct ZipDirectoryEntry {
    std::string name;  // as stored
    uint16_t madeBy = 0;
    uint16_t flags = 0;
    uint32_t externalAttributes = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;

    bool MadeByUnix() const { return (madeBy >> 8) == 3; }
    // The file type and permission bits when the archive was made on Unix, else 0.
    uint32_t UnixMode() const { return MadeByUnix() ? externalAttributes >> 16 : 0; }
};

struct ZipDirectory {
    bool ok = false;
    std::string error;
    std::vector<ZipDirectoryEntry> entries;
};

// Reads the directory of `archive`; `maxEntries` bounds how many it accepts.
ZipDirectory ReadZipDirectory(const std::vector<unsigned char>& archive, size_t maxEntries);
