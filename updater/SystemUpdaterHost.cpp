#include "updater/SystemUpdaterHost.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include "net/ProcessStart.h"
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int POLL_MS = 50;

// A process that has ended but was not yet reaped by its parent is a zombie:
// signals still reach its id, but it runs no more.
bool IsZombie(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

}  // namespace

bool SystemUpdaterHost::ProcessExists(long pid) {
    if (pid <= 1) return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return false;
    return !IsZombie(pid);
}

UpdaterHost::Terminate SystemUpdaterHost::TerminateProcess(long pid) {
    // A positive id names one process; 0 or a negative one would reach a
    // whole group, the updater's own among them.
    if (pid <= 1) return Terminate::NoSuchProcess;
    if (::kill(pid_t(pid), SIGTERM) == 0) return Terminate::Done;
    switch (errno) {
        case EINVAL:
            return Terminate::NoSuchSignal;
        case EPERM:
            return Terminate::PermissionDenied;
        case ESRCH:
            return Terminate::NoSuchProcess;
        default:
            return Terminate::Failed;
    }
}

bool SystemUpdaterHost::KillProcess(long pid) {
    return pid > 1 && ::kill(pid_t(pid), SIGKILL) == 0;
}

bool SystemUpdaterHost::WaitForEnd(long pid, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (ProcessExists(pid)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
    }
    return true;
}

bool SystemUpdaterHost::Start(const std::string& path) {
    return StartDetached(path) != 0;
}

void SystemUpdaterHost::Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
