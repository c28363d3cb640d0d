/*
 * Runs a save in a forked child, which drops to the ordinary user when it runs as superuser, and
 * returns the child's error text through a pipe, cut to 511 bytes.
 */
#include "AsOrdinaryUser.h"

#include <sys/wait.h>
#include <unistd.h>

bool AsOrdinaryUser(const std::function<bool(std::string* error)>& save, std::string* error) {
    // The user and group "nobody".
    constexpr uid_t ORDINARY_USER = 65534;
    constexpr gid_t ORDINARY_GROUP = 65534;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return true;
    const pid_t child = fork();
    if (child < 0) return true;
    if (child == 0) {
        close(pipeEnds[0]);
        // The group is set before the user, while the child still has the rights to change it.
        if (geteuid() == 0 && (setgid(ORDINARY_GROUP) != 0 || setuid(ORDINARY_USER) != 0)) _exit(3);
        std::string childError;
        const bool saved = save(&childError);
        if (write(pipeEnds[1], childError.data(), childError.size()) < 0) _exit(4);
        _exit(saved ? 1 : 0);
    }
    close(pipeEnds[1]);
    char said[512] = {};
    const ssize_t got = read(pipeEnds[0], said, sizeof said - 1);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    *error = std::string(said, got > 0 ? static_cast<size_t>(got) : 0);
    // Exit 1, meaning saved, gives true, and so do exits 3 and 4 and a death by signal; only exit
    // 0, a refused save, gives false.
    return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}
