// The player's frame of the media document: what it shows follows every
// change of the part, and the part is copied only when it changed.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "playback/KvmDocument.h"
#include "playback/player/PlayerFrame.h"

namespace {

std::vector<int32_t> Times(const PlayerFrame& frame) {
    std::vector<int32_t> times;
    for (const PlayerHit& hit : frame.hits) times.push_back(hit.time);
    return times;
}

TEST(PlayerFrame, FollowsEveryChangeOfThePartAndCopiesItOnlyThen) {
    int64_t now = 0;
    KvmDocument doc(nullptr, nullptr, nullptr, "/nonexistent/", [&now] { return now; });
    for (int t : {100, 200, 300}) doc.RecordHit(t, 4, 90);
    PlayerFrame frame;
    TakePlayerFrame(doc, frame);
    EXPECT_EQ(Times(frame), (std::vector<int32_t>{100, 200, 300}));

    // Unchanged, the part is not copied again: only the clock and counters.
    frame.hits.clear();
    doc.Seek(250);
    TakePlayerFrame(doc, frame);
    EXPECT_TRUE(frame.hits.empty());
    EXPECT_EQ(frame.now, 250);

    struct Change {
        const char* what;
        std::function<void()> make;
        std::vector<int32_t> times;
    } changes[] = {
        {"recorded hit", [&] { doc.RecordHit(150, 5, 80); }, {100, 150, 200, 300}},
        {"recorded control", [&] { doc.RecordControl(50, 5, 80); }, {100, 150, 200, 300}},
        {"moved", [&] { doc.Hold().MoveEvent(2, 400); }, {100, 550, 200, 300}},
        {"deleted", [&] { doc.Hold().DeleteEvent(1); }, {550, 200, 300}},
        {"cleared", [&] { doc.Clear(); }, {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        frame.hits.clear();
        change.make();
        TakePlayerFrame(doc, frame);
        EXPECT_EQ(Times(frame), change.times);
    }
}

}  // namespace
