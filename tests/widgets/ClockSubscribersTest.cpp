#include "widgets/ClockSubscribers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Listeners that write what they saw into one log.
class ClockSubscribersTest : public ::testing::Test {
protected:
    ClockSubscribers::Id Listener(const std::string& name) {
        return subscribers.Add(
            [this, name](ClockMillis now) { log.push_back(name + "@" + std::to_string(now)); });
    }

    ClockSubscribers subscribers;
    std::vector<std::string> log;
};

TEST_F(ClockSubscribersTest, EveryTickRunsEachListenerInOrderWithTheTickTime) {
    Listener("meters");
    Listener("engine");
    subscribers.Run(7);
    subscribers.Run(8);
    EXPECT_EQ(log, (std::vector<std::string>{"meters@7", "engine@7", "meters@8", "engine@8"}));
    EXPECT_EQ(subscribers.Count(), 2);
}

// What a listener does to the table during a tick: the others of that tick
// still run exactly once (unless removed before their turn), a new one
// waits for the next tick.
TEST_F(ClockSubscribersTest, ListenersAddedOrRemovedDuringATickTakeEffectSafely) {
    ClockSubscribers::Id self = ClockSubscribers::NONE, later = ClockSubscribers::NONE;
    self = subscribers.Add([&](ClockMillis now) {
        log.push_back("once@" + std::to_string(now));
        subscribers.Remove(self);   // a one-shot ends itself
        subscribers.Remove(later);  // and a listener after it
        Listener("added");
    });
    Listener("kept");
    later = Listener("removed");

    subscribers.Run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"once@1", "kept@1"}));
    log.clear();
    subscribers.Run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"kept@2", "added@2"}));
    EXPECT_FALSE(subscribers.Has(self));
    EXPECT_EQ(subscribers.Count(), 2);
}

TEST_F(ClockSubscribersTest, RemovingAnUnknownOrEndedListenerChangesNothing) {
    const ClockSubscribers::Id id = Listener("a");
    subscribers.Remove(ClockSubscribers::NONE);
    subscribers.Remove(id + 100);
    subscribers.Remove(id);
    subscribers.Remove(id);
    EXPECT_EQ(subscribers.Count(), 0);
    subscribers.Run(1);
    EXPECT_TRUE(log.empty());
}

// A listener that pumps events can meet the clock's next tick inside its
// own: that tick is skipped rather than run nested.
TEST_F(ClockSubscribersTest, ATickInsideATickIsSkipped) {
    subscribers.Add([this](ClockMillis now) {
        log.push_back("outer@" + std::to_string(now));
        subscribers.Run(now + 1);
    });
    subscribers.Run(5);
    EXPECT_EQ(log, (std::vector<std::string>{"outer@5"}));
}

TEST(SteppedTime, MovesOnlyWhenAdvanced) {
    SteppedTime time(1000);
    const ClockTimeSource source = time.Source();
    EXPECT_EQ(source(), 1000);
    EXPECT_EQ(source(), 1000);
    time.Advance(3);
    EXPECT_EQ(source(), 1003);
}

}  // namespace
