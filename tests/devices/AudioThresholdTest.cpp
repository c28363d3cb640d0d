#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "devices/ThresholdDetection.h"

namespace {

std::atomic<double> fakeNow{0.0};
double FakeClock() {
    return fakeNow.load();
}

TEST(ThresholdDetection, EndsOnlyOnceMoreThanItsTimeHasPassed) {
    struct Step {
        double now;
        bool restart;
        bool ends;
        bool runningAfter;
    };
    // Started at 1000 ms: due after 4500 ms (strictly more than 3500 ms).
    const Step steps[] = {
        {1000.0, true, false, true},
        {4499.9, false, false, true},
        {4500.0, false, false, true},
        // a second open restarts the time: now due after 7700
        {4200.0, true, false, true},
        {7000.0, false, false, true},
        {7700.5, false, true, false},
        {9000.0, false, false, false},  // ended: stays ended
    };
    fakeNow = 0.0;
    ThresholdDetection d(&FakeClock);
    EXPECT_FALSE(d.Running());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now);
        fakeNow = s.now;
        if (s.restart) d.Start();
        EXPECT_EQ(d.EndIfDue(), s.ends);
        EXPECT_EQ(d.Running(), s.runningAfter);
    }
    EXPECT_EQ(d.detectStart, 4200.0);
}

TEST(ThresholdDetection, ManyInputThreadsSeeingTheEndTogetherEndItExactlyOnce) {
    // Eight input callbacks poll at once; exactly one of them may hand the end
    // of each detection to the window.
    ThresholdDetection d(&FakeClock);
    for (int round = 0; round < 200; ++round) {
        fakeNow = 0.0;
        d.Start();
        std::atomic<int> enders{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                while (!go.load()) {
                }
                for (int i = 0; i < 50; ++i)
                    if (d.EndIfDue()) ++enders;
            });
        fakeNow = 3600.0;
        go = true;
        for (auto& t : threads) t.join();
        ASSERT_EQ(enders.load(), 1) << "round " << round;
        EXPECT_FALSE(d.Running());
    }
}

}  // namespace
