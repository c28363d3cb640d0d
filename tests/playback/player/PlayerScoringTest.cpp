// The player's scoring rule at the edges of its 100 ms windows, on a real
// media document whose clock the test sets.

#include <gtest/gtest.h>
#include <memory>

#include "playback/KvmDocument.h"
#include "playback/player/PlayerScoring.h"

namespace {

constexpr int HI_HAT = 3, SNARE_1 = 4, KICK = 1;

class PlayerScoring : public testing::Test {
protected:
    KvmDocument document{nullptr, nullptr, nullptr, testing::TempDir()};

    // Scores a live hit of `drumType` with the document's clock at `now`.
    bool GoodAt(int64_t now, int drumType) {
        document.Seek(now);
        KvmDocument::Held held = document.Hold();
        return IsGoodHit(held.Events(), held.FindEventIndexAt(), held.ClockTime(), drumType);
    }
};

TEST_F(PlayerScoring, LiveHitIsGoodWithinLessThan100MsOfItsNeighbours) {
    // A Snare 1 hit at 5000 ms between Hi-Hat hits at 4000 and 6000 ms.
    document.RecordHit(4000, HI_HAT, 100);
    document.RecordHit(5000, SNARE_1, 100);
    document.RecordHit(6000, HI_HAT, 100);
    struct Case {
        int64_t now;
        int drumType;
        bool good;
    };
    const Case cases[] = {
        {5099, SNARE_1, true},  {5100, SNARE_1, false}, {4901, SNARE_1, true},
        {4900, SNARE_1, false}, {5000, SNARE_1, true},  {5000, HI_HAT, false},
        {5950, HI_HAT, true},   {4050, HI_HAT, true},   {5500, SNARE_1, false},
        {5500, HI_HAT, false},  {0, HI_HAT, false},     {3901, HI_HAT, true},
        {3900, HI_HAT, false},  {4000, KICK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drum type " << c.drumType << " at " << c.now);
        EXPECT_EQ(GoodAt(c.now, c.drumType), c.good);
    }
}

TEST_F(PlayerScoring, OnlyTheTwoNeighboursAreCompared) {
    // Snare 1 at 1000, Hi-Hats at 1020 and 1040: a Snare 1 hit at 1050 meets
    // the Hi-Hats only, though a Snare 1 event lies 50 ms away.
    document.RecordHit(1000, SNARE_1, 100);
    document.RecordHit(1020, HI_HAT, 100);
    document.RecordHit(1040, HI_HAT, 100);
    document.RecordHit(5000, HI_HAT, 100);
    EXPECT_FALSE(GoodAt(1050, SNARE_1));
    // A control change of the drum type matches like a hit.
    document.RecordControl(1045, SNARE_1, 64);
    EXPECT_TRUE(GoodAt(1050, SNARE_1));
}

TEST_F(PlayerScoring, AfterTheLastEventItsDrumTypeIsGoodHoweverLate) {
    document.RecordHit(1000, HI_HAT, 100);
    document.RecordHit(2000, SNARE_1, 100);
    EXPECT_TRUE(GoodAt(2099, SNARE_1));
    EXPECT_TRUE(GoodAt(600000, SNARE_1));
    EXPECT_FALSE(GoodAt(600000, HI_HAT));
    // Before the first event only the first one counts.
    EXPECT_TRUE(GoodAt(901, HI_HAT));
    EXPECT_FALSE(GoodAt(900, HI_HAT));
}

TEST_F(PlayerScoring, DocumentWithoutEventsOrABadIndexScoresBad) {
    EXPECT_FALSE(GoodAt(0, SNARE_1));
    const KvmEventList one = {KvmEvent{KVM_EVENT_HIT, SNARE_1, 100, 0, 0, 90, 0}};
    EXPECT_TRUE(IsGoodHit(one, 0, 100, SNARE_1));
    EXPECT_FALSE(IsGoodHit(one, 1, 100, SNARE_1));
    EXPECT_FALSE(IsGoodHit(one, -1, 100, SNARE_1));
}

TEST(PlayerScoredMessages, OnlyNoteOnsWithVelocityAreScored) {
    using Bytes = std::vector<unsigned char>;
    EXPECT_TRUE(IsScoredMessage(Bytes{0x90, 4, 1}));
    EXPECT_TRUE(IsScoredMessage(Bytes{0x9F, 4, 127}));
    EXPECT_FALSE(IsScoredMessage(Bytes{0x99, 4, 0}));   // note-on of velocity 0
    EXPECT_FALSE(IsScoredMessage(Bytes{0x89, 4, 64}));  // note-off
    EXPECT_FALSE(IsScoredMessage(Bytes{0xB9, 4, 64}));  // control change
    EXPECT_FALSE(IsScoredMessage(Bytes{0x99, 4}));      // cut short
}

}  // namespace
