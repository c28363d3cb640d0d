#include "devices/ServerWait.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace ServerWait {

namespace {

// What the waiting thread and the job's thread share; the job's thread keeps
// it alive when the waiter has given up on it.
struct Job {
    std::function<void()> run;
    std::atomic<int>* overrunning = nullptr;
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    bool givenUp = false;
};

void RunJob(const std::shared_ptr<Job>& job) {
    try {
        job->run();
    } catch (...) {
        // A library error ends this job, never the program.
    }
    job->run = nullptr;  // what it held goes on this thread, within the wait
    std::lock_guard<std::mutex> hold(job->lock);
    job->done = true;
    if (job->givenUp && job->overrunning) job->overrunning->fetch_sub(1);
    job->ended.notify_all();
}

// Counts itself into `count` for as long as it lives.
class CountedWhileAlive {
public:
    explicit CountedWhileAlive(std::shared_ptr<std::atomic<int>> counter)
        : count(std::move(counter)) {
        count->fetch_add(1);
    }
    ~CountedWhileAlive() { count->fetch_sub(1); }
    CountedWhileAlive(const CountedWhileAlive&) = delete;
    CountedWhileAlive& operator=(const CountedWhileAlive&) = delete;

private:
    std::shared_ptr<std::atomic<int>> count;
};

}  // namespace

bool RunWithin(std::function<void()> run, std::chrono::milliseconds limit,
               std::atomic<int>* overrunning) {
    auto job = std::make_shared<Job>();
    job->run = std::move(run);
    job->overrunning = overrunning;
    std::thread worker;
    try {
        worker = std::thread(RunJob, job);
    } catch (const std::system_error&) {
        RunJob(job);
        return true;
    }
    std::unique_lock<std::mutex> hold(job->lock);
    if (job->ended.wait_for(hold, limit, [&] { return job->done; })) {
        hold.unlock();
        worker.join();
        return true;
    }
    job->givenUp = true;
    if (overrunning) overrunning->fetch_add(1);
    hold.unlock();
    worker.detach();
    return false;
}

bool Caller::Call(std::function<void()> job, const std::function<void()>& noAnswer) {
    bool inTime = false;
    if (running->load() == 0) {
        auto counted = std::make_shared<CountedWhileAlive>(running);
        // What the job holds goes before it stops counting.
        inTime = RunWithin(
            [job = std::move(job), counted]() mutable {
                job();
                job = nullptr;
            },
            limit);
    } else {
        // Not made. What it holds may be the server's to let go of (ports
        // whose closing asks it): it goes on a thread of its own, counted as
        // a call, never on the caller's thread, which would wait with it.
        auto counted = std::make_shared<CountedWhileAlive>(running);
        RunWithin([job = std::move(job), counted]() mutable { job = nullptr; },
                  std::chrono::milliseconds(0));
    }
    if (inTime) {
        noAnswerTold = false;
        return true;
    }
    if (!noAnswerTold) {
        noAnswerTold = true;
        if (noAnswer) noAnswer();
    }
    return false;
}

void Caller::WaitForCalls() const {
    // Only a layer's end waits here, and only while a call overran: a short
    // look now and then costs nothing while nothing runs.
    while (running->load() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace ServerWait
