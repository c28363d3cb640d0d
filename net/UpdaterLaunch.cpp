/*
 * Writes the carried updater image into the program's folder and starts it detached, passing the
 * program's process id as a --WID= argument. An existing file of that name is unlinked and given
 * deleteWaitMs to disappear. If it is still there, cannotDelete is called and that file is started
 * as it is.
 */
#include "net/UpdaterLaunch.h"

#include "net/ProcessStart.h"
#include "net/WriteAll.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

const char* const UPDATER_FILE_NAME = "updater";

namespace {

// lstat counts a symbolic link as present even when its target is missing.
bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The image goes into a ".part" file opened with O_EXCL and is synced, then renamed over path, so
// path never holds a partial image. Any failure unlinks the part file.
bool WriteImage(const std::string& path, const UpdaterImage& image) {
    const std::string part = path + ".part";
    ::unlink(part.c_str());
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, image.bytes, image.size);
    ::fchmod(fd, 0755);
    const bool synced = written && ::fsync(fd) == 0;
    // Closed whatever happened before: a failed write must not keep the file open.
    const bool good = ::close(fd) == 0 && synced;
    if (!good || std::rename(part.c_str(), path.c_str()) != 0) {
        ::unlink(part.c_str());
        return false;
    }
    return true;
}

}  // namespace

UpdaterLaunchResult LaunchUpdater(const std::string& folder, const UpdaterImage& image,
                                  long programPid, int deleteWaitMs,
                                  const std::function<void()>& cannotDelete) {
    UpdaterLaunchResult result;
    const std::string path = folder + "/" + UPDATER_FILE_NAME;
    if (Exists(path)) {
        ::unlink(path.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(deleteWaitMs));
    }
    if (Exists(path)) {
        if (cannotDelete) cannotDelete();
    } else {
        result.written = WriteImage(path, image);
    }
    // Runs in every branch, also when WriteImage failed.
    result.pid = StartDetached(path, {"--WID=" + std::to_string(programPid)});
    return result;
}
