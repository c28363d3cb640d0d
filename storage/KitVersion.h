#pragma once
// Versions of the program's files. A file starts with the header "KOV "
// followed by the version of the program that wrote it; a reader accepts the
// files of the oldest version it knows up to its own.

#include <string>

// The version this program writes.
constexpr const char* PROGRAM_FILE_VERSION = "0.521";
// The oldest file version still read.
constexpr const char* OLDEST_FILE_VERSION = "0.427b";
constexpr const char* FILE_HEADER_PREFIX = "KOV ";

// Byte-wise order over the shorter length; when those bytes are equal the
// longer text is the greater. So "0.427b" is after "0.427" and before "0.43",
// and "0.5" is after "0.435". Negative, zero or positive like strcmp.
int CompareVersions(const std::string& a, const std::string& b);

// Whether version is strictly after than.
inline bool VersionAfter(const std::string& version, const std::string& than) {
    return CompareVersions(version, than) > 0;
}

// The header a file of this version starts with.
std::string FileHeader(const std::string& version = PROGRAM_FILE_VERSION);

// Whether a header lies between "KOV 0.427b" and "KOV " + running version,
// both ends included, in the order above.
bool CheckFileVersion(const std::string& header,
                      const std::string& runningVersion = PROGRAM_FILE_VERSION);
