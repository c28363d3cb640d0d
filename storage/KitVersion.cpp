/*
 * Orders versions by their raw bytes and checks file headers against it. A header passes when it
 * lies between the oldest accepted version's header and the running version's header, both ends
 * included.
 */
#include "storage/KitVersion.h"

#include <algorithm>
#include <cstring>

int CompareVersions(const std::string& a, const std::string& b) {
    const int bytes = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (bytes != 0) return bytes;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string FileHeader(const std::string& version) {
    return FILE_HEADER_PREFIX + version;
}

bool CheckFileVersion(const std::string& header, const std::string& runningVersion) {
    // Both bounds carry the "KOV " prefix, so the whole header is compared, prefix included.
    return CompareVersions(header, FileHeader(OLDEST_FILE_VERSION)) >= 0 &&
           CompareVersions(header, FileHeader(runningVersion)) <= 0;
}
