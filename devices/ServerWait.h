#pragma once
// Waiting on a sound server from a thread that must stay responsive (the GUI
// thread, the program's end). A server that is stopped or hung never
// answers, and a call that asks it (opening a client, a port, a stream,
// closing one) never returns. So such a call runs on a thread of its own and
// the caller waits for it a bounded time; a call that overruns goes on alone,
// keeping what it holds until it ends (when the server runs again or is gone).

#include <atomic>
#include <chrono>
#include <functional>

namespace ServerWait {

// How long a caller waits for a server. A server that answers does any of
// these calls in well under a second, also on a busy machine.
constexpr std::chrono::milliseconds LIMIT{3000};

// Runs `job` on a thread of its own and waits for it at most `limit`: true
// when it ended in time. A job that overruns is counted in `overrunning`
// (when given, which must outlive it) until it ends. What the job throws
// ends it, never the program. Where no thread can be made, `job` runs here
// and true is returned.
bool RunWithin(std::function<void()> job, std::chrono::milliseconds limit,
               std::atomic<int>* overrunning = nullptr);

}  // namespace ServerWait
