/*
 * Exercises GKnob through simulated mouse, wheel and key events on the fixture's panel, checking
 * both the values it sends as wxEVT_GKNOB events and its own fields. A drag derives its value from
 * the angle the knob had at the press plus the pointer's vertical travel, one degree per pixel,
 * and leaves the stored angle alone until the release recomputes it from the value. Wheel notches
 * and arrow keys change the value by exactly one without touching the angle, so a later drag
 * starts from the old angle. The setters clamp to the range but send nothing.
 */
#include "widgets/GControl.h"
#include "widgets/GKnob.h"

#include <cmath>

#include "GuiTestSupport.h"

namespace {

// The pre-gain knob: range 0..1000 on a 60 x 60 background with a 36 x 36 knob.
class KnobTest : public ControlTest {
protected:
    GKnob* knob = nullptr;
    // Counts every wxEVT_GKNOB reaching the panel; it is made in SetUp, after the panel exists,
    // hence the pointer.
    std::unique_ptr<Recorder<GKnobEvent>> sent;

    void SetUp() override {
        ControlTest::SetUp();
        // Centring the 36 x 36 knob in the 60 x 60 background gives knobX = knobY = (60 - 36) / 2
        // = 12, so the knob covers 12..48 on both axes.
        knob = new GKnob(panel, 300, wxPoint(10, 10), 0, "pregain",
                         Picture(60, 60, wxColour(30, 30, 30)),
                         Picture(36, 36, wxColour(255, 0, 254), *wxWHITE));
        knob->SetRange(0, 1000);
        sent = std::make_unique<Recorder<GKnobEvent>>(panel, wxEVT_GKNOB);
    }
};

TEST_F(KnobTest, SizeIsTheBackgroundAndTheKnobIsCentredInIt) {
    EXPECT_EQ(knob->GetSize(), wxSize(60, 60));
    EXPECT_EQ(knob->knobX, 12);
    EXPECT_EQ(knob->knobY, 12);
    // At angle 141 the drag formula gives (212 - 141) * 100 / 141 = 50 percent, so an unmoved drag
    // sends 500.
    EXPECT_EQ(knob->angle, 141);
}

TEST_F(KnobTest, DragIsMeasuredFromTheAngleOfThePress) {
    // The press is at y = 30, so toY = 20 is 10 pixels up: the angle goes from 141 to 131, giving
    // (212 - 131) * 100 / 141 = 57 percent of 1000, which is 570.
    struct Case {
        const char* name;
        int toY;
        float value;
    } const cases[] = {
        {"10 pixels up", 20, 570},
        {"no movement", 30, 500},
        {"far above: the maximum", -800, 1000},
        {"far below: 0", 900, 0},
    };
    for (const auto& c : cases) {
        // The release at the end of each case moves the angle, so every case restores the press
        // angle first.
        knob->angle = 141;
        sent->Clear();
        // (30, 30) is the control's centre and lies inside the knob square 12..48, so the press
        // starts a drag.
        Mouse(knob, wxEVT_LEFT_DOWN, 30, 30);
        ASSERT_TRUE(knob->dragging) << c.name;
        Drag(knob, 30, c.toY);
        ASSERT_EQ(sent->Count(), 1u) << c.name;
        EXPECT_EQ(sent->Last().value, c.value) << c.name;
        EXPECT_EQ(knob->GetValue(), c.value) << c.name;
        EXPECT_EQ(knob->angle, 141) << c.name << ": the angle stays until the release";
        Mouse(knob, wxEVT_LEFT_UP, 30, c.toY);
        EXPECT_FALSE(knob->dragging);
        // The release sets the angle from the whole percent of the value: 570 is 57 percent, 212 -
        // 57 * 141 / 100 = 131.63.
        EXPECT_FLOAT_EQ(knob->angle, 212 - c.value * 100 / 1000 * 141 / 100) << c.name;
    }
}

TEST_F(KnobTest, DragBelowARaisedMinimumStopsAtTheMinimum) {
    // A drag far below computes 0, but the value cannot go under the new minimum of 100.
    knob->SetRange(100, 1000);
    Mouse(knob, wxEVT_LEFT_DOWN, 30, 30);
    Drag(knob, 30, 900);
    Mouse(knob, wxEVT_LEFT_UP, 30, 900);
    EXPECT_EQ(knob->GetValue(), 100);
}

// The angle stays 141 because SetValue does not update it; three notches still move the value by
// only one.
TEST_F(KnobTest, WheelAndKeysStepByOneWithoutMovingTheDragReference) {
    struct Case {
        const char* name;
        std::function<void()> act;
        float delta;
    } const cases[] = {
        {"three notches up", [&] { Wheel(knob, 3); }, 1},
        {"one notch down", [&] { Wheel(knob, -1); }, -1},
        {"Up", [&] { Key(knob, WXK_UP); }, 1},
        {"Right", [&] { Key(knob, WXK_RIGHT); }, 1},
        {"keypad Up", [&] { Key(knob, WXK_NUMPAD_UP); }, 1},
        {"keypad Right", [&] { Key(knob, WXK_NUMPAD_RIGHT); }, 1},
        {"Down", [&] { Key(knob, WXK_DOWN); }, -1},
        {"Left", [&] { Key(knob, WXK_LEFT); }, -1},
        {"keypad Down", [&] { Key(knob, WXK_NUMPAD_DOWN); }, -1},
        {"keypad Left", [&] { Key(knob, WXK_NUMPAD_LEFT); }, -1},
    };
    for (const auto& c : cases) {
        knob->SetValue(500);
        sent->Clear();
        c.act();
        EXPECT_EQ(knob->GetValue(), 500 + c.delta) << c.name;
        ASSERT_EQ(sent->Count(), 1u) << c.name;
        EXPECT_EQ(sent->Last().value, 500 + c.delta) << c.name;
        EXPECT_EQ(knob->angle, 141) << c.name;
    }
    sent->Clear();
    // Key reports whether the event went on to the parent: Up is handled here. 'A' and a
    // zero-notch wheel send nothing, so the count stays at the one from Up.
    EXPECT_FALSE(Key(knob, WXK_UP));  // not passed on
    Key(knob, 'A');
    Wheel(knob, 0);
    EXPECT_EQ(sent->Count(), 1u);
    // A sideways scroll is not the wheel: it neither turns the knob nor reports.
    for (int notches : {1, -1}) SidewaysScroll(knob, notches);
    EXPECT_EQ(knob->GetValue(), 500);
    EXPECT_EQ(sent->Count(), 1u);
}

TEST_F(KnobTest, DragAfterWheelStepsStartsFromTheUnchangedAngle) {
    knob->SetValue(500);
    // UpdateAngle puts the angle at the value 500; the wheel steps after it leave the angle there.
    knob->UpdateAngle();
    for (int i = 0; i < 3; ++i) Wheel(knob, 1);
    EXPECT_EQ(knob->GetValue(), 503);
    Mouse(knob, wxEVT_LEFT_DOWN, 30, 30);
    Drag(knob, 30, 29);
    Mouse(knob, wxEVT_LEFT_UP, 30, 29);
    // One pixel up from the angle of 500 lands on angle 140, so the wheel's 503 is lost.
    EXPECT_EQ(knob->GetValue(), 510);  // angle 140: 51 percent, not 504
}

TEST_F(KnobTest, DoubleClickSetsHalfTheMaximum) {
    knob->SetValue(80);
    // (2, 2) lies outside the knob square, yet the double click still sets half of 1000.
    Mouse(knob, wxEVT_LEFT_DCLICK, 2, 2);  // anywhere on the knob
    EXPECT_EQ(knob->GetValue(), 500);
    ASSERT_EQ(sent->Count(), 1u);
    EXPECT_EQ(sent->Last().value, 500);
}

TEST_F(KnobTest, PressOutsideTheKnobStartsNoDragAndRightReleaseGoesToTheParent) {
    Recorder<wxMouseEvent> rightUps(panel, wxEVT_RIGHT_UP);
    // (2, 2) is outside 12..48, so no drag starts and the following move sends nothing.
    Mouse(knob, wxEVT_LEFT_DOWN, 2, 2);
    EXPECT_FALSE(knob->dragging);
    Drag(knob, 2, -50);
    EXPECT_EQ(sent->Count(), 0u);
    Mouse(knob, wxEVT_RIGHT_UP, 2, 2);
    EXPECT_EQ(rightUps.Count(), 1u);
}

TEST_F(KnobTest, SettersClampAndSendNothing) {
    knob->SetValue(1500);
    EXPECT_EQ(knob->GetValue(), 1000);
    // Lowering the maximum to 127 pulls the value 1000 down to 127, the end of the sweep at angle
    // 71.
    knob->SetRange(0, 127);
    EXPECT_EQ(knob->GetValue(), 127);
    knob->UpdateAngle();
    EXPECT_FLOAT_EQ(knob->angle, 71);
    EXPECT_EQ(sent->Count(), 0u);
}

TEST_F(KnobTest, MaximumZeroPaintsAndDragsWithoutDividingByZero) {
    // Value and maximum are both 0 here; the angle must stay finite for painting, and a drag can
    // only send 0.
    knob->SetRange(0, 0);
    knob->UpdateAngle();
    EXPECT_TRUE(std::isfinite(knob->angle));
    knob->Refresh();
    knob->Update();
    Mouse(knob, wxEVT_LEFT_DOWN, 30, 30);
    Drag(knob, 30, 10);
    Mouse(knob, wxEVT_LEFT_UP, 30, 10);
    ASSERT_EQ(sent->Count(), 1u);
    EXPECT_EQ(sent->Last().value, 0);
    EXPECT_TRUE(std::isfinite(knob->angle));
}

TEST_F(KnobTest, LosingTheCaptureEndsTheDrag) {
    Mouse(knob, wxEVT_LEFT_DOWN, 30, 30);
    // With the capture lost the drag ends, so a later move sends no event.
    LoseCapture(knob);
    EXPECT_FALSE(knob->dragging);
    Drag(knob, 30, 0);
    EXPECT_EQ(sent->Count(), 0u);
}

}  // namespace
