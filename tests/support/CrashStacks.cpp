// Linked into every test binary: a test process that dies of a fatal signal
// (a bad pointer, an abort) first prints every thread's stack, read by gdb
// attached to it from a child process. A crash that comes once in many runs
// on a loaded machine then says where it happened in the log of the run that
// met it, with nothing to reproduce.
//
// Left out under the sanitizers (they print their own report) and in the
// children of death tests (their crash is what the test expects).

#include "tests/support/CrashStacks.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

// How long gdb may take to attach and print; the test's own timeout is longer.
const char* const GDB_LIMIT_SECONDS = "40";

pid_t installer = 0;
char pidText[16];

void Say(const char* text) {
    ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "?";
    }
}

// Only what a signal handler may call: write, prctl, fork, exec, waitpid.
void OnFatalSignal(int signal) {
    if (::getpid() == installer) {
        Say("\n*** the test process got fatal signal ");
        Say(SignalName(signal));
        Say("; the stacks of its threads follow ***\n");
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            ::execlp("timeout", "timeout", GDB_LIMIT_SECONDS, "gdb", "-batch", "-nx", "-q", "-p",
                     pidText, "-ex", "thread apply all bt", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (child > 0) {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    // The handler was reset on entry: the signal now ends the process as it
    // would have without it.
    ::raise(signal);
}

bool InDeathTestChild() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string line{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return line.find("--gtest_internal_run_death_test") != std::string::npos;
}

bool Install() {
    if (SANITIZED || InDeathTestChild()) return false;
    installer = ::getpid();
    const std::string text = std::to_string(installer);
    std::memcpy(pidText, text.c_str(), text.size() + 1);
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(signal, &action, nullptr);
    return true;
}

const bool installed = Install();

}  // namespace

bool CrashStacksInstalled() {
    return installed;
}
