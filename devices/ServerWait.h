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
#include <memory>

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

// One device layer's calls to its server from the GUI thread, each run as
// RunWithin runs it. While a call that overran still runs, no later call is
// made: it would only wait behind it, and what the layer holds (its
// library's state, its streams) stays the overrunning call's until it ends.
// A layer that is freed first waits for its calls (WaitForCalls), on a
// thread that may wait; so a call that ends late never touches freed state.
class Caller {
public:
    explicit Caller(std::chrono::milliseconds limit = LIMIT) : limit(limit) {}

    // How long each call is waited for (tests shorten it).
    void SetLimit(std::chrono::milliseconds wait) { limit = wait; }

    // Runs `job` within the limit: true when it ended in time. False when it
    // overran or was not made because an earlier call still runs; then
    // `noAnswer` runs here, once until a call ends in time again (the user
    // hears once that the server stopped answering, not for every call).
    // A call not made lets go of what `job` holds on a thread of its own,
    // counted as a call until it has (ports whose closing asks the server).
    bool Call(std::function<void()> job, const std::function<void()>& noAnswer);

    // As Call, handing back what `job` returns when it ended in time.
    template <typename Result>
    bool Ask(std::function<Result()> job, Result& result, const std::function<void()>& noAnswer) {
        auto kept = std::make_shared<Result>();
        if (!Call([job = std::move(job), kept] { *kept = job(); }, noAnswer)) return false;
        result = std::move(*kept);
        return true;
    }

    // Calls that overran and have not ended yet.
    int StillRunning() const { return running->load(); }

    // Returns once no call runs any more (at once when none does).
    void WaitForCalls() const;

private:
    std::chrono::milliseconds limit;
    // Each call counts itself here until what it holds is dropped, which is
    // before the wait for it ends when it ends in time.
    std::shared_ptr<std::atomic<int>> running = std::make_shared<std::atomic<int>>(0);
    bool noAnswerTold = false;
};

}  // namespace ServerWait
