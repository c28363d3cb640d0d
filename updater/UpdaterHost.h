#pragma once
// What the updater needs from the system, so its steps can be run against a
// recording host in tests: the running program's process, and starting the
// new program. (Its messages go to its message service.)

#include <string>

class UpdaterHost {
public:
    virtual ~UpdaterHost() = default;

    enum class Terminate { Done, NoSuchSignal, PermissionDenied, NoSuchProcess, Failed };
    // Whether the process runs (a process that ended and waits to be reaped
    // counts as ended).
    virtual bool ProcessExists(long pid) = 0;
    // The close request (SIGTERM) to the process alone.
    virtual Terminate TerminateProcess(long pid) = 0;
    // The forced close (SIGKILL) of the process alone.
    virtual bool KillProcess(long pid) = 0;
    // Waits up to `ms` for the process to end; whether it did.
    virtual bool WaitForEnd(long pid, int ms) = 0;
    // Starts the program at `path` (a full path) without waiting for it.
    virtual bool Start(const std::string& path) = 0;
    virtual void Sleep(int ms) = 0;
};
