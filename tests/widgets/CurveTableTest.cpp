/*
 * Tests the widget-free curve helpers. These build the 127-entry velocity table from a polyline
 * with an optional floor and ceiling compressor, find a velocity's row on the field, insert a
 * point in x order, and test whether the mouse is near a segment or a point. The field has y
 * pointing down, and the line from (0, 200) to (250, 0) maps each input to itself. TableOf fills
 * the table with -1 and requires success, so any entry left unwritten would show.
 */
#include "widgets/CurveTable.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// This is the smallest point type with the x and y members the helpers read.
struct P {
    int x;
    int y;
};

using Table = std::vector<int>;

// A default CurveCompressor is expected to change nothing, as the straight-line test relies on.
Table TableOf(const std::vector<P>& points, const CurveCompressor& c = {}) {
    Table t(CURVE_TABLE_SIZE, -1);
    EXPECT_TRUE(ComputeCurveTable(points, CURVE_WIDTH, CURVE_HEIGHT, c, t.data()));
    return t;
}

const std::vector<P> kStraight = {{0, 200}, {250, 0}};

TEST(CurveTable, StraightLineIsTheIdentity) {
    const Table t = TableOf(kStraight);
    for (int k = 0; k < CURVE_TABLE_SIZE; ++k) EXPECT_EQ(t[k], k + 1) << "input " << k + 1;
}

// The expected values fit a pull of distance x amount / 100, truncated. Input 1 lies 39 under
// floor 40 and rises 19 to 20. Input 3 rises 37 x 50 / 100 = 18 to 21. Input 101 lies 1 over the
// ceiling and moves 0. Input 127 falls 13 to 114.
TEST(CurveTable, FloorAndCeilingPullValuesByTheirAmounts) {
    CurveCompressor c;
    c.floor = 40;
    c.floorAmount = 50;
    c.ceiling = 100;
    c.ceilingAmount = 50;
    const Table t = TableOf(kStraight, c);
    const std::pair<int, int> expected[] = {{0, 20},    {1, 21},   {2, 21},   {3, 22},
                                            {4, 22},    {39, 40},  {99, 100}, {100, 101},
                                            {101, 101}, {126, 114}};
    for (const auto& [index, value] : expected)
        EXPECT_EQ(t[index], value) << "table[" << index << "]";
}

// As the case names read, the braces give floor, ceiling, floor amount and ceiling amount. Amount
// 100 clamps to the limit, and amount 0 leaves the identity.
TEST(CurveTable, FullAmountsFlattenAndZeroAmountsLeaveTheCurve) {
    struct Case {
        const char* name;
        CurveCompressor c;
        int (*expected)(int input);
    } const cases[] = {
        {"floor 40 at 100", {40, 127, 100, 100}, [](int in) { return in < 40 ? 40 : in; }},
        {"floor 40 at 0", {40, 127, 0, 100}, [](int in) { return in; }},
        {"ceiling 100 at 100", {0, 100, 100, 100}, [](int in) { return in > 100 ? 100 : in; }},
        {"ceiling 100 at 0", {0, 100, 100, 0}, [](int in) { return in; }},
    };
    for (const auto& c : cases) {
        const Table t = TableOf(kStraight, c.c);
        for (int in = 1; in <= 127; ++in)
            ASSERT_EQ(t[in - 1], c.expected(in)) << c.name << ", input " << in;
    }
}

// The curve rises to about 63 near x 50. It dips to 32 at input 51, near the point (100, 150). It
// then climbs to 127 at the right end.
TEST(CurveTable, SegmentsAdvanceOneAtATimeAlongInnerPoints) {
    const Table t = TableOf({{0, 200}, {50, 100}, {100, 150}, {250, 0}});
    const int every3rd[] = {2, 9, 17, 25, 32, 40, 47, 55, 63, 61};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(t[i * 3], every3rd[i]) << "table[" << i * 3 << "]";
    const int from50[] = {32, 34, 35, 36, 37, 39, 40, 41, 42, 44};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(t[50 + i], from50[i]) << "table[" << 50 + i << "]";
    EXPECT_EQ(t[126], 127);
}

TEST(CurveTable, VerticalSegmentStaysWithinMidiVelocities) {
    // Equal x on both ends of a segment: the division is left out, which
    // extrapolates far beyond the field; the values must still be velocities.
    const Table t = TableOf({{0, 200}, {100, 200}, {100, 0}, {250, 0}});
    // The jump from 1 to 127 falls between table[50] and table[51], where the vertical segment at
    // x 100 is crossed.
    EXPECT_EQ(t[50], 1);
    EXPECT_EQ(t[51], 127);
    for (int v : t) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 127);
    }
}

// A refused build returns false and writes nothing, so the 77 in every entry survives.
TEST(CurveTable, FewerThanTwoPointsLeaveTheTableAlone) {
    for (const std::vector<P>& points : {std::vector<P>{}, std::vector<P>{{0, 200}}}) {
        Table t(CURVE_TABLE_SIZE, 77);
        EXPECT_FALSE(
            ComputeCurveTable(points, CURVE_WIDTH, CURVE_HEIGHT, CurveCompressor{}, t.data()));
        EXPECT_EQ(t, Table(CURVE_TABLE_SIZE, 77));
    }
}

// The rows fit row = (127 - v) x height / 127, truncated. Value 40 gives 87 x 200 / 127 = 137, and
// value 100 gives 27 x 200 / 127 = 42.
TEST(CurveValueRow, RowsOfTheBandsOnTheField) {
    const std::pair<int, int> cases[] = {{0, 200}, {127, 0}, {40, 137}, {100, 42}};
    for (const auto& [v, row] : cases)
        EXPECT_EQ(CurveValueRow(v, CURVE_HEIGHT), row) << "value " << v;
}

// An empty list takes any point. A single point refuses, since there is no pair to go between.
TEST(CurveInsertPoint, GoesBetweenStrictNeighboursOnly) {
    std::vector<P> empty;
    EXPECT_TRUE(CurveInsertPoint(empty, P{30, 30}));
    EXPECT_EQ(empty.size(), 1u);

    std::vector<P> one = {{0, 200}};
    EXPECT_FALSE(CurveInsertPoint(one, P{30, 30}));

    struct Case {
        P p;
        bool inserted;
        std::size_t at;
    } const cases[] = {
        {{125, 50}, true, 2}, {{50, 50}, true, 1},   {{200, 50}, true, 2}, {{100, 10}, false, 0},
        {{0, 10}, false, 0},  {{300, 10}, false, 0}, {{-1, 10}, false, 0},
    };
    for (const auto& c : cases) {
        // With neighbours at x 0, 100 and 250, a new x must lie strictly between two of them. An x
        // equal to an existing one, or outside the ends, leaves the list unchanged.
        std::vector<P> pts = {{0, 200}, {100, 100}, {250, 0}};
        EXPECT_EQ(CurveInsertPoint(pts, c.p), c.inserted) << c.p.x;
        if (c.inserted) {
            ASSERT_EQ(pts.size(), 4u);
            EXPECT_EQ(pts[c.at].x, c.p.x);
            EXPECT_EQ(pts[c.at].y, c.p.y);
        } else {
            EXPECT_EQ(pts.size(), 3u);
        }
    }
}

// The cases fit a window of 3 pixels from the line and 3 columns beyond either end. Steep and
// vertical segments are judged by column, so (102, 150) is near the vertical at x 100 and (105,
// 150) is not.
TEST(CurveSegmentNear, WithinThreePixelsOfTheLineAndInsideItsColumns) {
    struct Case {
        const char* name;
        P a, b;
        int mx, my;
        bool near;
    } const cases[] = {
        {"flat, 3 above", {0, 100}, {250, 100}, 60, 97, true},
        {"flat, 3 below", {0, 100}, {250, 100}, 60, 103, true},
        {"flat, 4 above", {0, 100}, {250, 100}, 60, 96, false},
        {"flat, 10 above", {0, 100}, {250, 100}, 60, 90, false},
        {"diagonal, on it", {0, 200}, {250, 0}, 125, 100, true},
        {"diagonal, far", {0, 200}, {250, 0}, 125, 150, false},
        {"steep, by its column", {100, 200}, {102, 0}, 103, 100, true},
        {"left of the segment", {100, 100}, {200, 100}, 96, 100, false},
        {"3 left of the segment", {100, 100}, {200, 100}, 97, 100, true},
        {"vertical, by its column", {100, 200}, {100, 0}, 102, 150, true},
        {"vertical, 5 beside", {100, 200}, {100, 0}, 105, 150, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CurveSegmentNear(c.a.x, c.a.y, c.b.x, c.b.y, c.mx, c.my), c.near) << c.name;
}

// Both offsets must stay under 4: 3 each way counts, while 4 in either direction does not.
TEST(CurvePointNear, StrictlyWithinFourPixelsBothWays) {
    EXPECT_TRUE(CurvePointNear(100, 100, 103, 97));
    EXPECT_FALSE(CurvePointNear(100, 100, 104, 100));
    EXPECT_FALSE(CurvePointNear(100, 100, 100, 96));
}

}  // namespace
