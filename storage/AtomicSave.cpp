/*
 * Writes the bytes to a fresh temporary file beside the real target, flushes it and renames it
 * over the target, so the target holds either its old bytes or all the new ones. A symbolic link
 * is resolved first, so the temporary sits in the linked file's folder and the rename replaces
 * that file. After the temporary exists, every failure goes through one cleanup that removes it
 * and reports the first step that failed, with its errno.
 */
#include "storage/AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Numbers each save of this process; together with the process id it keeps temporary names apart,
// so successive saves get suffixes ending in -0, then -1.
std::atomic<unsigned> saveCounter{0};

std::string Failure(const std::string& path, const char* what, int code) {
    return "Cannot save '" + path + "': " + what + " (" + std::strerror(code) + ")";
}

// The file a save replaces: a symbolic link is followed so that the link stays.
std::string ResolveTarget(const std::string& path) {
    struct stat info;
    // A path that is not a link, or cannot be examined (a file not yet made, for instance), is
    // saved under its own name; so is a link that realpath cannot resolve.
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return path;
    return resolved;
}

// For example "kit.kvd" gives ".", "/kit.kvd" gives "/" and "/a/kit.kvd" gives "/a".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    // A write may take fewer bytes than asked for; the loop goes on from where it stopped and
    // repeats a call that a signal interrupted.
    while (size > 0) {
        const ssize_t done = write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

}  // namespace

bool SaveFileAtomically(const std::string& path, const void* data, size_t size,
                        std::string* error) {
    if (path.empty()) {
        if (error) *error = "Cannot save: no file name";
        errno = ENOENT;
        return false;
    }
    const std::string target = ResolveTarget(path);
    // A file the user made read-only stays as it is, though the folder would
    // let a rename replace it.
    if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0) {
        const int code = errno;
        if (error) *error = Failure(path, "the file is read-only", code);
        errno = code;
        return false;
    }
    const std::string temporary =
        target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(saveCounter.fetch_add(1));
    // O_EXCL makes the open fail rather than reuse a file that already has this name; the 0666
    // mode is narrowed by the umask, and then by the fchmod below.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int code = errno;
        if (error) *error = Failure(path, "the folder cannot take a new file", code);
        errno = code;
        return false;
    }
    const char* what = nullptr;
    int code = 0;
    struct stat old;
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        fchmod(fd, old.st_mode & 07777);  // the new file keeps the old one's permissions
    if (!WriteAll(fd, static_cast<const uint8_t*>(data), size)) {
        what = "writing failed";
        code = errno;
    } else if (fsync(fd) != 0) {
        what = "flushing to the disk failed";
        code = errno;
    }
    // A failing close still counts as a write failure, but only when nothing failed before it, so
    // the first failure is the one reported.
    if (close(fd) != 0 && !what) {
        what = "writing failed";
        code = errno;
    }
    if (!what && rename(temporary.c_str(), target.c_str()) != 0) {
        what = "the file cannot be replaced";
        code = errno;
    }
    if (what) {
        unlink(temporary.c_str());
        if (error) *error = Failure(path, what, code);
        errno = code;
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

bool SaveFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string* error) {
    return SaveFileAtomically(path, bytes.data(), bytes.size(), error);
}
