#pragma once
// The updater's host on Linux: signals to the program's process alone (never
// a process group), its end seen in /proc, the new program started by its
// full path in a process group of its own, and message boxes through the
// program's modal dialog service.

#include "updater/UpdaterHost.h"

class SystemUpdaterHost : public UpdaterHost {
public:
    // With `messageLog` set (tests), messages are appended there, one
    // "caption|text" line each, and answered at once.
    explicit SystemUpdaterHost(std::string messageLog = {});

    void Message(const std::string& text, const std::string& caption) override;
    bool ProcessExists(long pid) override;
    Terminate TerminateProcess(long pid) override;
    bool KillProcess(long pid) override;
    bool WaitForEnd(long pid, int ms) override;
    bool Start(const std::string& path) override;
    void Sleep(int ms) override;

private:
    std::string messageLog;
};
