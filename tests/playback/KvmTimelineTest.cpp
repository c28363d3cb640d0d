// The media editor's timeline arithmetic: zoom, widths, following the
// cursor, picking events and the waveform band, also for tiny windows.

#include <gtest/gtest.h>

#include <set>

#include "playback/KvmTimeline.h"

namespace {

using namespace KvmTimeline;

TEST(KvmTimelineZoom, StepsStayOnWholeStepsWithinTheLimits) {
    double zoom = START_ZOOM;
    for (int i = 0; i < 9; ++i) zoom = ZoomIn(zoom);
    EXPECT_DOUBLE_EQ(zoom, 0.55);
    for (int i = 9; i < 18; ++i) zoom = ZoomIn(zoom);
    EXPECT_EQ(zoom, 1.0);
    EXPECT_EQ(ZoomIn(zoom), 1.0);
    zoom = ZoomOut(START_ZOOM);
    EXPECT_DOUBLE_EQ(zoom, 0.05);
    EXPECT_DOUBLE_EQ(ZoomOut(zoom), 0.05);
    // Back and forth lands where it started.
    zoom = START_ZOOM;
    for (int i = 0; i < 30; ++i) zoom = ZoomIn(zoom);
    for (int i = 0; i < 18; ++i) zoom = ZoomOut(zoom);
    EXPECT_DOUBLE_EQ(zoom, START_ZOOM);
}

TEST(KvmTimelineWidth, AudioLengthTimesZoom) {
    EXPECT_EQ(TimelineWidth(60000, 0.1), 6000);
    EXPECT_EQ(TimelineWidth(60000, 1.0), 60000);
    EXPECT_EQ(TimelineWidth(0, 1.0), 0);
    // A three-hour song at full zoom still fits.
    EXPECT_EQ(TimelineWidth(3 * 3600 * 1000, 1.0), 10800000);
    EXPECT_EQ(TimeToX(5000, 0.1, 100), 400.0);
    EXPECT_EQ(XToTime(400, 0.1, 100), 5000);
    EXPECT_EQ(XToTime(3, 0.1, 0), 30);
}

TEST(KvmTimelineFollow, TheViewJumpsAPageWhenTheCursorPassesItsEnd) {
    // w = 700, zoom 0.1: the jump comes when the clock passes 6950 ms.
    EXPECT_EQ(FollowCursor(6950, 0, 700, 0.1), 0);
    EXPECT_EQ(FollowCursor(6951, 0, 700, 0.1), 675);
    EXPECT_EQ(FollowCursor(6951 + 6750, 675, 700, 0.1), 1350);
    // A cursor far ahead (a seek) takes as many pages as it needs, at once.
    const int offset = FollowCursor(3600000, 0, 700, 0.1);
    EXPECT_EQ(offset % 675, 0);
    EXPECT_LE(3600000, static_cast<int64_t>((offset + 695) / 0.1));
    EXPECT_GT(3600000, static_cast<int64_t>((offset - 675 + 695) / 0.1));
}

TEST(KvmTimelineFollow, NarrowViewsStillMoveOnAndEnd) {
    for (int w : {0, 1, 5, 25, 26}) {
        SCOPED_TRACE(w);
        const int offset = FollowCursor(100000, 0, w, 1.0);
        EXPECT_GE(static_cast<int64_t>(offset + w - 5), 100000);
    }
}

TEST(KvmTimelineRows, RowsFillThreeQuartersAboveTheControlsAndVanishWhenTooSmall) {
    EXPECT_DOUBLE_EQ(RowHeight(600), 550 * 0.75 / 40);
    EXPECT_EQ(RowHeight(50), 0.0);
    EXPECT_EQ(RowHeight(20), 0.0);  // under 50 pixels: no negative rows
    EXPECT_EQ(BandsHeight(-10), 0);
}

TEST(KvmTimelinePick, TheLastMatchingEventInListOrderWins) {
    // h = 450: rows of 7.5 pixels; zoom 0.1.
    const KvmEventList events = {{KVM_EVENT_HIT, 4, 1000, 0, 0, 90, 0},
                                          {KVM_EVENT_CC, 4, 1000, 0, 0, 64, 0},
                                          {KVM_EVENT_HIT, 5, 1000, 0, 0, 90, 0},
                                          {KVM_EVENT_HIT, 0, 1000, 0, 0, 90, 0}};
    struct Case {
        const char* name;
        int x, y, expected;
    } cases[] = {
        {"on two events of one row", 102, 25, 1},
        {"the row below", 102, 32, 2},
        {"left edge is outside", 99, 25, -1},
        {"just inside the left edge", 100, 25, 1},
        {"just inside the right edge", 105, 25, 1},
        {"right edge is outside", 106, 25, -1},
        {"a row boundary is outside", 102, 30, -1},
        {"drum type 0 lies above the first row", 102, -3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EventAt(events, c.x, c.y, 0.1, 0, 450), c.expected);
    }
    EXPECT_EQ(EventAt(events, 102, 0, 0.1, 0, 30), -1);  // rows of no height
    EXPECT_EQ(EventAt({}, 102, 25, 0.1, 0, 450), -1);
}

TEST(KvmTimelineView, DrawingStopsAtTheFirstEventRightOfTheView) {
    const KvmEventList events = {{0, 4, 100, 0, 0, 1, 0},
                                          {0, 4, 7000, 0, 0, 1, 0},
                                          {0, 4, 7001, 0, 0, 1, 0},
                                          {0, 4, 50, 0, 0, 1, 0}};  // moved out of order
    EXPECT_EQ(EventsInView(events, 0.1, 0, 700), 2u);
    EXPECT_EQ(EventsInView(events, 0.1, 1000, 700), 4u);
}

TEST(KvmTimelineWaveform, TheViewsValuesBecomeOneStripOverTheBand) {
    // Stereo at 1000 Hz, zoom 1: one frame per pixel, two values per frame.
    std::vector<float> values;
    for (int f = 0; f < 2000; ++f) {
        values.push_back(0.5f);
        values.push_back(-0.5f);
    }
    const ValueRange range = WaveformValues(4000, 2, 1000, 1.0, 100, 700);
    EXPECT_EQ(range.first, 200);
    EXPECT_EQ(range.end, 1600);
    const std::vector<Point> strip =
        WaveformStrip(values.data(), 4000, 2, 1000, 1.0, 100, 700, 450);
    ASSERT_EQ(strip.size(), 4u * 700);
    // h = 450: the band's centre is at 350, a full-scale value 50 from it.
    EXPECT_EQ(strip[0].x, 0);
    EXPECT_EQ(strip[0].y, 375);  // first value of the column: left, +0.5
    EXPECT_EQ(strip[1].y, 325);  // lowest
    EXPECT_EQ(strip[2].y, 375);  // highest
    EXPECT_EQ(strip[3].y, 325);  // last: right, -0.5
    EXPECT_EQ(strip.back().x, 699);
    // At the end of the audio the strip ends with the values in memory.
    EXPECT_EQ(WaveformStrip(values.data(), 4000, 2, 1000, 1.0, 1900, 700, 450).size(), 4u * 100);
    EXPECT_TRUE(WaveformStrip(values.data(), 4000, 2, 1000, 1.0, 2000, 700, 450).empty());
}

TEST(KvmTimelineWaveform, AZoomedOutViewMergesEachPixelsValuesWithoutLosingAPeak) {
    // 48 kHz mono at zoom 0.05: 960 values per pixel; one peak in the middle.
    std::vector<float> values(48000 * 10, 0.0f);
    values[48000 * 5 + 17] = 1.0f;
    const std::vector<Point> strip = WaveformStrip(
        values.data(), static_cast<int64_t>(values.size()), 1, 48000, 0.05, 0, 700, 450);
    EXPECT_EQ(strip.size(), 4u * 500);  // ten seconds are 500 pixels
    std::set<int> highs;
    for (const Point& p : strip) highs.insert(p.y);
    EXPECT_EQ(*highs.rbegin(), 400);
    EXPECT_EQ(*highs.begin(), 350);
}

TEST(KvmTimelineWaveform, TinyOrEmptyInputsDrawNothingAndNeverDivideByZero) {
    const float one = 0.5f;
    EXPECT_TRUE(WaveformStrip(nullptr, 0, 2, 48000, 0.1, 0, 700, 450).empty());
    EXPECT_TRUE(WaveformStrip(&one, 1, 0, 48000, 0.1, 0, 700, 450).empty());
    EXPECT_TRUE(WaveformStrip(&one, 1, 1, 0, 0.1, 0, 700, 450).empty());
    const std::vector<Point> flat = WaveformStrip(&one, 1, 1, 1000, 1.0, 0, 700, 20);
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(flat[0].y, 0);  // no band height: drawn flat, not upside down
}

}  // namespace
