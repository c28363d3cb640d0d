#pragma once
// What the threads of a process are doing, read from /proc: for a test's
// message when a process (the program, a server) stops answering.

#include <dirent.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace process_threads {

inline std::string FirstLine(const std::string& path) {
    std::string line;
    std::getline(std::ifstream(path), line);
    return line;
}

// The system call thread `tid` of `pid` waits in, as text ("a read of file 7
// (socket:[123])", "system call 202", "no system call (running)");
// `socketFd` gets the file number when the call reads a socket.
inline std::string WaitingCall(pid_t pid, pid_t tid, int* socketFd = nullptr) {
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid);
    const std::string line = FirstLine(task + "/syscall");
    std::istringstream fields(line);
    long number = -1;
    std::string fdText;
    if (!(fields >> number >> fdText)) return "no system call (" + line + ")";
    const bool reads = number == SYS_read || number == SYS_recvfrom || number == SYS_recvmsg;
    if (!reads) return "system call " + std::to_string(number);
    const std::string fd = std::to_string(std::stol(fdText, nullptr, 16));
    char target[256] = {};
    const ssize_t length = ::readlink(("/proc/" + std::to_string(pid) + "/fd/" + fd).c_str(),
                                      target, sizeof target - 1);
    const std::string what = length > 0 ? std::string(target, size_t(length)) : "";
    if (socketFd && what.rfind("socket:", 0) == 0) *socketFd = std::stoi(fd);
    return "a read of file " + fd + " (" + what + ")";
}

// A process's or thread's name, state letter and the kernel function it
// sleeps in, from its /proc folder ("/proc/<pid>" or ".../task/<tid>"):
// "\"jackd\" state S in futex_do_wait".
inline std::string TaskState(const std::string& folder) {
    const std::string stat = FirstLine(folder + "/stat");
    const size_t close = stat.rfind(')');
    const std::string state =
        close != std::string::npos && close + 2 < stat.size() ? stat.substr(close + 2, 1) : "?";
    const std::string wchan = FirstLine(folder + "/wchan");
    return "\"" + FirstLine(folder + "/comm") + "\" state " + state + " in " +
           (wchan.empty() ? "?" : wchan);
}

// One line per thread: its id, name, state letter, the kernel function it
// sleeps in and the system call it waits in.
inline std::string ThreadStates(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return "process " + std::to_string(pid) + " is gone\n";
    std::string out;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const pid_t tid = static_cast<pid_t>(std::stol(entry->d_name));
        out += "  thread " + std::string(entry->d_name) + " " +
               TaskState(tasks + "/" + entry->d_name) + ", " + WaitingCall(pid, tid) + "\n";
    }
    ::closedir(dir);
    return out;
}

}  // namespace process_threads
