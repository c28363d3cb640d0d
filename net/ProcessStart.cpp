/*
 * Spawns a program by absolute path with posix_spawn in a new process group and returns its pid,
 * or 0 on failure.
 */
#include "net/ProcessStart.h"

#include <spawn.h>

extern char** environ;

long StartDetached(const std::string& path, const std::vector<std::string>& arguments) {
    // posix_spawn would resolve a relative path against the working folder, so only a path
    // starting with '/' is accepted.
    if (path.empty() || path[0] != '/') return 0;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // argv borrows the strings' buffers, which outlive the call, and must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own: a signal to the starter's group leaves it alone.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid its process group id.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int result =
        ::posix_spawn(&child, path.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return result == 0 ? long(child) : 0;
}
