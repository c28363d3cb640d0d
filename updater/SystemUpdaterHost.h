#pragma once
// The updater's host on Linux: signals to the program's process alone (never
// a process group), its end seen in /proc, and the new program started by
// its full path in a process group of its own.

#include "updater/UpdaterHost.h"

class SystemUpdaterHost : public UpdaterHost {
public:
    bool ProcessExists(long pid) override;
    Terminate TerminateProcess(long pid) override;
    bool KillProcess(long pid) override;
    bool WaitForEnd(long pid, int ms) override;
    bool Start(const std::string& path) override;
    void Sleep(int ms) override;
};
