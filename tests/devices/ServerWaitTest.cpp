// The bounded caller that the device layers ask their server through, with
// jobs that stand for a server that answers and one that does not (held
// until the test lets it go).

#include "devices/ServerWait.h"

#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A server call that does not return until the test lets it.
class HeldCall {
public:
    void operator()() {
        std::unique_lock<std::mutex> hold(lock);
        ++entered;
        letGo.wait(hold, [this] { return released; });
    }
    void Release() {
        std::lock_guard<std::mutex> hold(lock);
        released = true;
        letGo.notify_all();
    }

    std::mutex lock;
    std::condition_variable letGo;
    bool released = false;
    int entered = 0;
};

TEST(ServerWaitCaller, CallLeftWaitingKeepsLaterCallsOffAndIsToldOnceUntilOneEndsInTime) {
    ServerWait::Caller caller(100ms);
    auto held = std::make_shared<HeldCall>();
    int told = 0;
    const auto tell = [&] { ++told; };

    EXPECT_FALSE(caller.Call([held] { (*held)(); }, tell));
    EXPECT_EQ(caller.StillRunning(), 1);
    // Later calls are not made while the first still runs, and not told again.
    bool ran = false;
    EXPECT_FALSE(caller.Call([&ran] { ran = true; }, tell));
    int answer = 0;
    EXPECT_FALSE(caller.Ask<int>([] { return 7; }, answer, tell));
    EXPECT_FALSE(ran);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(told, 1);

    held->Release();
    caller.WaitForCalls();
    EXPECT_EQ(caller.StillRunning(), 0);
    EXPECT_EQ(held->entered, 1);
    EXPECT_TRUE(caller.Ask<int>([] { return 7; }, answer, tell));
    EXPECT_EQ(answer, 7);
    EXPECT_EQ(caller.StillRunning(), 0) << "a call that ended in time still counts";

    // A server that stops answering again is told again.
    auto heldAgain = std::make_shared<HeldCall>();
    EXPECT_FALSE(caller.Call([heldAgain] { (*heldAgain)(); }, tell));
    EXPECT_EQ(told, 2);
    heldAgain->Release();
    EXPECT_TRUE(WaitUntil([&] { return caller.StillRunning() == 0; }, 10s));
}

// What a job holds that only the server can let go of: ports whose closing
// asks it. Their end waits as long as the server does not answer.
class HeldWhileServerWaits {
public:
    explicit HeldWhileServerWaits(std::shared_ptr<HeldCall> server) : server(std::move(server)) {}
    ~HeldWhileServerWaits() {
        endedOn = std::this_thread::get_id();
        (*server)();
    }
    std::shared_ptr<HeldCall> server;
    static std::atomic<std::thread::id> endedOn;
};
std::atomic<std::thread::id> HeldWhileServerWaits::endedOn;

// A call not made because an earlier one still waits must not leave what it
// holds to end on the caller's thread (the GUI thread): that end would wait
// for the server past every bound.
TEST(ServerWaitCaller, ACallNotMadeLetsGoOfWhatItHoldsOffTheCallersThread) {
    ServerWait::Caller caller(100ms);
    auto server = std::make_shared<HeldCall>();
    EXPECT_FALSE(caller.Call([server] { (*server)(); }, [] {}));

    auto refused = std::async(std::launch::async, [&caller, server] {
        return caller.Call([held = std::make_shared<HeldWhileServerWaits>(server)] {}, [] {});
    });
    const bool returned = refused.wait_for(2s) == std::future_status::ready;
    if (!returned) server->Release();  // lets the caller go before the test ends
    ASSERT_TRUE(returned) << "the caller waited for what the refused call held";
    EXPECT_FALSE(refused.get());
    EXPECT_EQ(caller.StillRunning(), 2) << "its end is waited for as a call of the layer's";

    server->Release();
    caller.WaitForCalls();
    EXPECT_NE(HeldWhileServerWaits::endedOn.load(), std::this_thread::get_id());
    int answer = 0;
    EXPECT_TRUE(caller.Ask<int>([] { return 7; }, answer, [] {}));
}

TEST(ServerWaitCaller, WhatACallThrowsEndsOnlyThatCall) {
    ServerWait::Caller caller(5s);
    int told = 0;
    EXPECT_TRUE(caller.Call([] { throw std::runtime_error("library error"); }, [&] { ++told; }));
    EXPECT_EQ(told, 0);
    EXPECT_EQ(caller.StillRunning(), 0);
}

}  // namespace
