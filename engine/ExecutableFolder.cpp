/*
 * Finds the program's folder by resolving the Linux /proc/self/exe link and cutting it at the last
 * slash.
 */
#include "engine/ExecutableFolder.h"

#include <limits.h>
#include <unistd.h>

std::string ExecutableFolder() {
    char path[PATH_MAX];
    // readlink adds no terminator, so the returned length bounds the string; failure falls back to
    // ".".
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string folder(path, static_cast<size_t>(length));
    const size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}
