#pragma once
// An update archive as the program and the updater accept it: read whole
// (bounded), signed by the maker for a version newer than the running one,
// and holding only plain files and folders with safe relative names.

#include <cstdint>
#include <string>
#include <vector>

struct ArchiveLimits {
    size_t maxArchiveBytes = size_t(256) << 20;
    size_t maxEntries = 10000;
    uint64_t maxEntryBytes = uint64_t(512) << 20;
    uint64_t maxTotalBytes = uint64_t(1) << 30;
};

struct ArchiveEntry {
    std::string name;  // relative, '/'-separated, no trailing '/'
    bool directory = false;
    bool executable = false;
    uint64_t size = 0;
};

class UpdateArchive {
public:
    static const char* const FILE_NAME;  // "Korvadin-Update.zip"

    // Reads and checks the archive at `path`. Check ok() before using it.
    static UpdateArchive Open(const std::string& path, const std::string& publicKeyHex,
                              const std::string& runningVersion, const ArchiveLimits& limits = {});
    // The same for bytes already in memory.
    static UpdateArchive FromBytes(std::vector<unsigned char> bytes,
                                   const std::string& publicKeyHex,
                                   const std::string& runningVersion,
                                   const ArchiveLimits& limits = {});

    bool ok() const { return error.empty(); }
    // Why an accepted archive still cannot be installed: it brings no program
    // ("Korvadin" at its top), so the updater would close the running one
    // only to put it back. Empty when it brings one. The program and the
    // maker's signing tool both refuse such an archive.
    std::string InstallRefusal() const;

    std::string error;    // why the archive is refused; empty when accepted
    std::string version;  // the version the maker signed
    std::vector<ArchiveEntry> entries;
    std::vector<unsigned char> bytes;
    ArchiveLimits limits;
};

// Whether an entry name is a safe relative path (no "..", no absolute path,
// no backslash, no drive name, no empty or "." part, no control characters).
bool IsSafeEntryName(const std::string& name);
