#pragma once
// The order of the program's version texts: byte by byte over the shorter
// length, and when those bytes agree the longer text is the greater. So
// "0.6" is after "0.521" and "0.5" before it.

#include <string>

// Negative when `a` comes before `b`, 0 when equal, positive after.
int CompareVersions(const std::string& a, const std::string& b);

inline bool IsNewerVersion(const std::string& candidate, const std::string& running) {
    return CompareVersions(candidate, running) > 0;
}
