/*
 * Drives a GCurve on a test panel with simulated mouse input and checks its points, its 127-entry
 * velocity table and the wxEVT_GCURVE events it sends. Each test first sets points through Assign,
 * which also rebuilds the table, then edits by setter or by mouse and compares the outcome. A
 * Recorder on the panel counts the events, so a count of zero shows that an edit was refused or
 * left the curve as it was. The line from (0, 200) to (250, 0) maps every table entry k to k + 1,
 * the baseline most checks start from.
 */
#include "widgets/GCurve.h"

#include "GuiTestSupport.h"

namespace {

// Each test gets a fresh curve with id 150 at (10, 10) on the fixture's panel, and sent records
// every wxEVT_GCURVE event that reaches that panel.
class CurveTest : public ControlTest {
protected:
    GCurve* curve = nullptr;
    std::unique_ptr<Recorder<GCurveEvent>> sent;

    void SetUp() override {
        ControlTest::SetUp();
        curve = new GCurve(panel, 150, wxPoint(10, 10));
        sent = std::make_unique<Recorder<GCurveEvent>>(panel, wxEVT_GCURVE);
    }
    // Points go straight into the widget and the table is rebuilt directly, so this setup sends no
    // event.
    void Assign(std::vector<wxPoint> points) {
        curve->points = std::move(points);
        curve->UpdateTable();
    }
};

// Floor, ceiling and amount setters rebuild the table at once, while the limiter setters leave it
// alone. With ceiling 100 at amount 50, input 127 is pulled down by 27 x 50 / 100 = 13, giving
// 114.
TEST_F(CurveTest, CompressorSettersRecomputeTheTableAndLimitersDoNot) {
    EXPECT_EQ(curve->GetSize(), wxSize(250, 200));
    // The diagonal from bottom left to top right maps each input velocity to itself.
    Assign({{0, 200}, {250, 0}});
    for (int k = 0; k < 127; ++k) ASSERT_EQ(curve->table[k], k + 1);

    curve->SetLimiterLow(30);
    curve->SetLimiterHigh(90);
    EXPECT_EQ(curve->table[10], 11);

    curve->SetFloor(40);
    EXPECT_EQ(curve->table[0], 40);  // amount 100: all the way up
    curve->SetFloorAmount(0);
    // At amount 0 the floor has no pull, so input 1 stays 1.
    EXPECT_EQ(curve->table[0], 1);
    curve->SetCeiling(100);
    curve->SetCeilingAmount(50);
    EXPECT_EQ(curve->table[126], 114);
    EXPECT_EQ(sent->Count(), 0u);
}

// A flat line at row 100 gives 64 around input 30. A double-click 10 pixels below it misses. One 3
// pixels below inserts the clicked point.
TEST_F(CurveTest, DoubleClickNearAFlatPartInsertsAPointAndReportsTwice) {
    Assign({{0, 100}, {250, 100}});
    EXPECT_EQ(curve->table[29], 64);
    DoubleClick(curve, 60, 110);  // 10 pixels off: nothing
    EXPECT_EQ(curve->points.size(), 2u);
    EXPECT_EQ(sent->Count(), 0u);

    DoubleClick(curve, 60, 103);
    ASSERT_EQ(curve->points.size(), 3u);
    EXPECT_EQ(curve->points[1], wxPoint(60, 103));
    EXPECT_EQ(sent->Count(), 2u);  // the segment after the new point is near as well
    EXPECT_EQ(sent->Last().GetId(), 150);
    EXPECT_EQ(curve->table[29], 63);  // input 30 now lies on the slope down to the new point
}

// A double-click beside the vertical segment from (100, 200) to (100, 0) still inserts a point,
// and every entry stays a velocity from 0 to 127.
TEST_F(CurveTest, DoubleClickOnAVerticalSegmentDoesNotDivideByZero) {
    Assign({{0, 200}, {100, 200}, {100, 0}, {250, 0}});
    DoubleClick(curve, 102, 150);
    EXPECT_EQ(curve->points.size(), 5u);
    EXPECT_GE(sent->Count(), 1u);
    for (int v : curve->table) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 127);
    }
}

// Right double-clicks near either end point send nothing. One near the inner point (125, 100)
// removes it and reports once.
TEST_F(CurveTest, RightDoubleClickRemovesInnerPointsButNeverTheEnds) {
    Assign({{0, 200}, {125, 100}, {250, 0}});
    Mouse(curve, wxEVT_RIGHT_DCLICK, 1, 198);
    Mouse(curve, wxEVT_RIGHT_DCLICK, 249, 1);
    EXPECT_EQ(curve->points.size(), 3u);
    EXPECT_EQ(sent->Count(), 0u);
    Mouse(curve, wxEVT_RIGHT_DCLICK, 127, 98);
    EXPECT_EQ(curve->points.size(), 2u);
    EXPECT_EQ(sent->Count(), 1u);
}

// Only inner points can be grabbed. With neighbours at x 0 and 200, x may change only strictly
// between them, and y only strictly inside rows 0 to 200. Each part is judged on its own, so a
// move can keep x and take y, or the reverse. A move where neither part is allowed sends nothing.
TEST_F(CurveTest, DraggedPointKeepsBetweenItsNeighboursAndOffTheEdges) {
    Assign({{0, 200}, {100, 150}, {200, 50}, {250, 0}});
    Mouse(curve, wxEVT_LEFT_DOWN, 0, 200);  // end points cannot be dragged
    EXPECT_FALSE(curve->dragging);
    Mouse(curve, wxEVT_LEFT_UP, 0, 200);

    // A press within reach of (100, 150) grabs it as point index 1.
    Mouse(curve, wxEVT_LEFT_DOWN, 102, 148);
    ASSERT_TRUE(curve->dragging);
    EXPECT_EQ(curve->dragIndex, 1);

    struct Step {
        const char* name;
        int mx, my;
        wxPoint expected;
        std::size_t events;
    } const steps[] = {
        {"inside", 120, 140, {120, 140}, 2},
        {"past the next point: x stays, y follows", 230, 90, {120, 90}, 1},
        {"onto the previous point's x", 0, 80, {120, 80}, 1},
        {"to the top row: y stays", 130, 0, {130, 80}, 1},
        {"to the bottom edge: y stays", 110, 200, {110, 80}, 1},
        {"nothing allowed", 300, -5, {110, 80}, 0},
    };
    for (const auto& s : steps) {
        // Clearing first makes each count belong to that step alone.
        sent->Clear();
        Drag(curve, s.mx, s.my);
        EXPECT_EQ(curve->points[1], s.expected) << s.name;
        EXPECT_EQ(sent->Count(), s.events) << s.name;
    }
    // Releasing the button ends the drag and gives the mouse capture back.
    Mouse(curve, wxEVT_LEFT_UP, 110, 80);
    EXPECT_FALSE(curve->dragging);
    EXPECT_FALSE(curve->HasCapture());
}

// Losing the capture ends the drag, so a later move no longer reaches the point.
TEST_F(CurveTest, LosingTheCaptureEndsTheDrag) {
    Assign({{0, 200}, {100, 150}, {250, 0}});
    Mouse(curve, wxEVT_LEFT_DOWN, 100, 150);
    ASSERT_TRUE(curve->dragging);
    LoseCapture(curve);
    EXPECT_FALSE(curve->dragging);
    Drag(curve, 120, 120);
    EXPECT_EQ(curve->points[1], wxPoint(100, 150));
}

TEST_F(CurveTest, FewerThanTwoPointsEditNothing) {
    Assign({{0, 200}, {250, 0}});
    const std::vector<int> before(curve->table, curve->table + 127);
    // This point is set without Assign, so the table still holds the two-point identity and must
    // survive the edits below.
    curve->points = {{0, 100}};
    curve->SetFloor(60);
    DoubleClick(curve, 0, 100);
    EXPECT_EQ(curve->points.size(), 1u);
    EXPECT_EQ(std::vector<int>(curve->table, curve->table + 127), before);
    EXPECT_EQ(sent->Count(), 0u);

    curve->points.clear();
    curve->InsertPoint(wxPoint(0, 200));  // an empty curve takes its first point
    EXPECT_EQ(curve->points.size(), 1u);
}

}  // namespace
