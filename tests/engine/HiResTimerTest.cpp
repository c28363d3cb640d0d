/*
 * Checks HiResTimer against a fake counter at 1000 ticks per second, so one tick is one
 * millisecond and readings are exact. A stopped timer keeps the span from Start to Stop, a running
 * one follows the counter, and one never started counts from tick zero. A last case, with no
 * source set, expects growing readings and a frequency of 1000000000.
 */
#include "engine/HiResTimer.h"

#include <gtest/gtest.h>

namespace {

struct FakeCounter {
    static inline int64_t ticks = 0;
    static int64_t Now() { return ticks; }
    static inline const HiResTimer::TimeSource source{&FakeCounter::Now, 1000};  // one tick per ms
};

class HiResTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeCounter::ticks = 0;
        HiResTimer::SetTimeSource(&FakeCounter::source);
    }
    void TearDown() override { HiResTimer::SetTimeSource(nullptr); }
};

TEST_F(HiResTimerTest, ReadingAfterStopNeverChanges) {
    HiResTimer timer;
    FakeCounter::ticks = 10;
    timer.Start();
    FakeCounter::ticks = 35;
    timer.Stop();
    FakeCounter::ticks = 90;
    // 35 - 10 = 25 ticks, so 25 ms; the counter's move to 90 after Stop is not counted.
    EXPECT_EQ(timer.GetElapsedMilliseconds(), 25.0);
    EXPECT_EQ(timer.GetElapsedMilliseconds(), 25.0);
    EXPECT_EQ(timer.GetElapsedMicroseconds(), 25000.0);
    EXPECT_EQ(timer.GetElapsedSeconds(), 0.025);
}

TEST_F(HiResTimerTest, RunningReadingFollowsTheCounterInExactMilliseconds) {
    HiResTimer timer;
    timer.Start();
    for (int64_t ms : {1, 7, 1000, 123456789}) {
        FakeCounter::ticks = ms;
        EXPECT_EQ(timer.GetElapsedMilliseconds(), static_cast<double>(ms));
    }
}

TEST_F(HiResTimerTest, NeverStartedTimerMeasuresFromCounterZero) {
    HiResTimer timer;
    FakeCounter::ticks = 42;
    EXPECT_EQ(timer.GetElapsedMilliseconds(), 42.0);
}

TEST(HiResTimerMonotonic, RunningReadingGrows) {
    HiResTimer timer;
    timer.Start();
    const double first = timer.GetElapsedMicroseconds();
    double later = first;
    for (int i = 0; i < 1000000 && later <= first; ++i) later = timer.GetElapsedMicroseconds();
    EXPECT_GE(first, 0.0);
    EXPECT_GT(later, first);
    EXPECT_EQ(timer.frequency, 1000000000);
}

}  // namespace
