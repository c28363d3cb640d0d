#pragma once

#include <string>

// The one option read before any window exists: whether to show the splash
// screen. Reads only the first two fields of the main data file at `path`
// (its header string and the stored splash byte). The splash is shown
// (result 1) when the file is missing, empty, unreadable or written by
// another version than `version`; otherwise the stored byte decides.
unsigned char ReadSplashScreenFlag(const std::string& path, const std::string& version);
