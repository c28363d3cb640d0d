#include "dialogs/LogFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes all of `bytes`, going on after a signal or a short write.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

LogFile::Result LogFile::Append(const std::string& line) {
    if (!on) return Result::Off;
    std::string bytes;
    bytes.reserve(line.size() + 1);
    bytes.append(line).push_back('\n');

    // Never blocks the window on a file someone else holds open for reading
    // (a named pipe without a reader, a device).
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    bool ok = fd >= 0;
    int error = ok ? 0 : errno;
    // Where this line starts: a write that stops part way (a disk that
    // fills up) is cut back to here, so the file never ends in half a line.
    struct stat before {};
    const bool regular = ok && ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    if (ok && !WriteAll(fd, bytes)) {
        ok = false;
        error = errno;
        // Should the cut fail too, nothing more can be done for the file.
        if (regular && ::ftruncate(fd, before.st_size) != 0) ok = false;
    }
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) return Result::Written;

    on = false;
    failure = "The log file \"" + name + "\" cannot be written (" + std::strerror(error) +
              "). Log To File is switched off.";
    return Result::Failed;
}
