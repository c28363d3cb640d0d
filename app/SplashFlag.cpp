#include "app/SplashFlag.h"

#include "storage/MainDataFile.h"

unsigned char ReadSplashScreenFlag(const std::string& path, const std::string& version) {
    // The same header reader as the full read of the data file; an
    // unreadable or foreign file is reported there, not here.
    return ReadSplashOption(path, version);
}
