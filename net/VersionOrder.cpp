/*
 * Orders version texts byte by byte; a shared prefix puts the longer text after the shorter.
 */
#include "net/VersionOrder.h"

#include <algorithm>

// Bytes compare as unsigned, so a byte above 127 sorts after ASCII.
int CompareVersions(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}
