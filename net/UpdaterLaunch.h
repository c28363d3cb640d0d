#pragma once
// The hand-over to the updater: the updater carried inside the program is
// written out as "updater" in the program's folder, byte for byte, and
// started by its full path with the program's process id.

#include <cstddef>
#include <functional>
#include <string>

struct UpdaterImage {
    const unsigned char* bytes = nullptr;
    size_t size = 0;
};

struct UpdaterLaunchResult {
    bool written = false;  // a fresh updater was written out
    long pid = 0;          // the started updater; 0 when it could not be started
};

// `folder` is the program's folder (absolute). `cannotDelete` is told when an
// old updater could not be removed (that one is started instead).
UpdaterLaunchResult LaunchUpdater(const std::string& folder, const UpdaterImage& image,
                                  long programPid, int deleteWaitMs,
                                  const std::function<void()>& cannotDelete);

extern const char* const UPDATER_FILE_NAME;  // "updater"
