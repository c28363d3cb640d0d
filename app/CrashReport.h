#pragma once

#include <functional>
#include <string>

class Program;

// What the program keeps of a crash. A fatal signal must not run window code
// on the thread that crashed (it may hold the window system's locks, or be an
// audio thread), so the handler only writes a small report file with the
// signal and a backtrace, using async-signal-safe calls, and lets the signal
// end the process. The next start hands that report to the error-report
// window, which shows and sends it.
class CrashReport {
public:
    // The report file in the working folder.
    static const char* const FILE_NAME;

    // Installs the handler for the fatal signals; `reportPath` is where the
    // report goes (taken as an absolute path now, so a later change of the
    // working folder does not move it).
    static void Install(const std::string& reportPath);

    // Removes the handlers again (tests).
    static void Uninstall();

    // Writes the report for `signal` to the installed path. Async-signal-safe.
    static void Write(int signal);

    // The report a crashed run left at `reportPath`, removed from disk once
    // read; empty when there is none.
    static std::string TakePending(const std::string& reportPath);

    // Filled by the error-report window: shows the report of the last run and
    // offers to send it. Until it is set, a pending report stays on disk.
    using Handler = std::function<void(const std::string& report, Program* program)>;
    static void SetHandler(Handler handler);

    // Called once the main window is up: offers a pending report to the
    // handler when one is set. Returns whether a report was handed over.
    static bool OfferPending(const std::string& reportPath, Program* program);
};
