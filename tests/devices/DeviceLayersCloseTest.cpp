// The bounded wait for a closing: in time it is simply waited for; one that
// overruns is given up at the limit and ends alone later; whatever it throws
// stays inside it.

#include "devices/DeviceLayersClose.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(DeviceLayersClose, ClosingThatEndsInTimeIsWaitedForOnAThreadOfItsOwn) {
    std::thread::id ranOn;
    bool ended = false;
    EXPECT_TRUE(DeviceLayersClose::RunWithin(
        [&] {
            std::this_thread::sleep_for(20ms);
            ranOn = std::this_thread::get_id();
            ended = true;
        },
        10s));
    EXPECT_TRUE(ended);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(DeviceLayersClose::StillClosing(), 0);
}

// A server that never answers: the closing waits until the test lets it go.
TEST(DeviceLayersClose, ClosingThatOverrunsIsGivenUpAndEndsAlone) {
    auto answer = std::make_shared<std::promise<void>>();
    std::shared_future<void> answered = answer->get_future().share();
    auto held = std::make_shared<int>(7);  // what the closing keeps
    std::weak_ptr<int> kept = held;
    std::atomic<bool> ended{false};

    EXPECT_FALSE(DeviceLayersClose::RunWithin(
        [answered, held, &ended]() mutable {
            answered.wait();
            held.reset();
            ended = true;
        },
        100ms));
    held.reset();
    EXPECT_FALSE(ended);
    EXPECT_FALSE(kept.expired()) << "the closing lost what it closes";
    EXPECT_EQ(DeviceLayersClose::StillClosing(), 1);

    answer->set_value();
    EXPECT_TRUE(WaitUntil([] { return DeviceLayersClose::StillClosing() == 0; }, 10s));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(kept.expired());
}

TEST(DeviceLayersClose, WhatAClosingThrowsEndsOnlyThatClosing) {
    EXPECT_TRUE(DeviceLayersClose::RunWithin([] { throw std::runtime_error("driver error"); }, 10s));
    EXPECT_EQ(DeviceLayersClose::StillClosing(), 0);
}

}  // namespace
