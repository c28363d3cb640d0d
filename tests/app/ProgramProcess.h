#pragma once
// Starts the built program in a working folder of its own, its output in
// "program.log" there, for the end-to-end tests.

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// The program at `program` (a build of it) started in `folder`: its process
// id, or -1 when it could not be started. `environment` holds name and value
// pairs set for the program alone.
inline pid_t StartProgramAt(const std::string& program, const std::string& folder,
                            const std::vector<std::pair<std::string, std::string>>& environment) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int log = ::open("program.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(log, 1);
    ::dup2(log, 2);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    ::execl(program.c_str(), "Korvadin", static_cast<char*>(nullptr));
    ::_exit(127);
}

// The built program, started in `folder`.
inline pid_t StartProgramIn(
    const std::string& folder,
    const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    return StartProgramAt(KORVADIN_PROGRAM, folder, environment);
}
