/*
 * Installs handlers for five fatal signals that write a small report (the signal number, its name
 * and a backtrace) using only raw open and write calls, then let the signal end the process with
 * its default action. Install turns the path into an absolute one stored in a fixed buffer, loads
 * the unwinder and sets up an alternate stack once, and only then registers the handlers. On the
 * next start, OfferPending reads and deletes the report through TakePending and passes it to the
 * handler given to SetHandler.
 */
#include "app/CrashReport.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <limits.h>
#include <sstream>
#include <unistd.h>

const char* const CrashReport::FILE_NAME = "crashReport.txt";

namespace {

// The signals that Install hooks and Uninstall resets; SignalName names each of them and prints
// "signal" for any other.
const int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int BACKTRACE_DEPTH = 64;
// A stack of its own, so that a stack overflow can still be reported.
constexpr size_t ALT_STACK_SIZE = 64 * 1024;

// A fixed buffer filled by Install, so that Write needs no allocation inside the handler; snprintf
// cuts a path longer than PATH_MAX - 1.
char reportPath[PATH_MAX];
// Set on the first entry to the handler, so a second fatal signal raised while writing (a fault
// inside Write) skips the report and only re-raises.
volatile sig_atomic_t reporting = 0;
CrashReport::Handler handler;

// Loops because write may take only part of the text; it gives up on an error or a zero return,
// since a handler has no better way out.
void WriteText(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= size_t(n);
    }
}

// Builds the digits from right to left in a stack buffer. For 11: the terminator goes at 15, then
// '1' at 14 and '1' at 13, and "11" is written from 13. A negative value gets a '-' in front.
void WriteNumber(int fd, int value) {
    char digits[16];
    int i = sizeof digits;
    digits[--i] = '\0';
    unsigned v = value < 0 ? unsigned(-value) : unsigned(value);
    do {
        digits[--i] = char('0' + v % 10);
        v /= 10;
    } while (v != 0 && i > 1);
    if (value < 0 && i > 0) digits[--i] = '-';
    WriteText(fd, digits + i);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        case SIGFPE:
            return "SIGFPE";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

void OnFatalSignal(int signal) {
    if (!reporting) {
        reporting = 1;
        CrashReport::Write(signal);
    }
    // End the process the way the signal would have ended it.
    std::signal(signal, SIG_DFL);
    // SA_NODEFER is not set, so the signal stays blocked while the handler runs; the raised one
    // arrives with the default action once the handler returns.
    std::raise(signal);
}

}  // namespace

void CrashReport::Install(const std::string& path) {
    std::string absolute = path;
    // A relative path is prefixed with the current folder. If getcwd fails the path stays
    // relative, and an empty path stays empty.
    if (!path.empty() && path[0] != '/') {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd)) absolute = std::string(cwd) + "/" + path;
    }
    std::snprintf(reportPath, sizeof reportPath, "%s", absolute.c_str());

    // The first backtrace() loads the unwinder; do it now, not in the handler.
    void* frames[2];
    ::backtrace(frames, 2);

    // Static, so the alternate stack is allocated and registered only by the first Install; later
    // calls keep it.
    static char* altStack = nullptr;
    if (!altStack) {
        altStack = static_cast<char*>(std::malloc(ALT_STACK_SIZE));
        stack_t stack{};
        stack.ss_sp = altStack;
        stack.ss_size = ALT_STACK_SIZE;
        ::sigaltstack(&stack, nullptr);
    }

    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND is not set, so the handler stays installed; OnFatalSignal itself resets the
    // signal before it re-raises it.
    action.sa_flags = SA_ONSTACK;
    for (int signal : FATAL_SIGNALS) ::sigaction(signal, &action, nullptr);
}

void CrashReport::Uninstall() {
    // Sets the default action and does not restore any handler that was there before Install.
    for (int signal : FATAL_SIGNALS) std::signal(signal, SIG_DFL);
}

void CrashReport::Write(int signal) {
    // O_TRUNC makes each crash replace the previous report. If open fails, the crash leaves no
    // report.
    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    WriteText(fd, "Korvadin crashed: signal ");
    WriteNumber(fd, signal);
    WriteText(fd, " (");
    WriteText(fd, SignalName(signal));
    WriteText(fd, ")\nBacktrace:\n");
    void* frames[BACKTRACE_DEPTH];
    // At most 64 frames are kept. backtrace_symbols_fd writes straight to the descriptor without
    // allocating, unlike backtrace_symbols.
    const int depth = ::backtrace(frames, BACKTRACE_DEPTH);
    ::backtrace_symbols_fd(frames, depth, fd);
    ::close(fd);
}

// A missing file gives an empty string. An empty file is deleted and also gives an empty string,
// so callers cannot tell the two apart.
std::string CrashReport::TakePending(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    file.close();
    std::remove(path.c_str());
    return text.str();
}

void CrashReport::SetHandler(Handler h) {
    handler = std::move(h);
}

// Checks the handler before reading, so with no handler set the file is not taken and stays for a
// later run.
bool CrashReport::OfferPending(const std::string& path, Program* program) {
    if (!handler) return false;
    const std::string report = TakePending(path);
    if (report.empty()) return false;
    handler(report, program);
    return true;
}
