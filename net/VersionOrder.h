#pragma once
// The order of the program's version texts is the one the data and kit files
// use: byte by byte over the shorter length, and when those bytes agree the
// longer text is the greater. So "0.6" is after "0.521" and "0.5" before it.

#include "storage/KitVersion.h"

#include <string>

inline bool IsNewerVersion(const std::string& candidate, const std::string& running) {
    return CompareVersions(candidate, running) > 0;
}
