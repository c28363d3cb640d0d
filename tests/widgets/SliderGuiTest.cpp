/*
 * Drives a GSlider inside the test panel with synthetic mouse, wheel and key events from the
 * ControlTest helpers, and checks its thumb geometry, its values and the GSliderEvent
 * notifications a panel-level Recorder collects. The fixture builds one slider with one thumb at
 * 100 in 0..200, so every test starts from a known value and an empty recorder. Setters clamp
 * silently, user input sends one event per action, and presses the slider does not use reach the
 * parent.
 */
#include "widgets/GControl.h"
#include "widgets/GSlider.h"

#include <cmath>

#include "GuiTestSupport.h"

namespace {

// The strips' level slider: a 45 x 296 track and a 21 x 20 thumb, range 0..200, default 100.
class SliderTest : public ControlTest {
protected:
    GSlider* slider = nullptr;
    std::unique_ptr<Recorder<GSliderEvent>> sent;

    // The range is set before the default and the value because the setters clamp into the current
    // range; trackHeight lets a test shrink the track picture until the thumb has no travel, and
    // style carries flags such as G_NO_CAPTURE.
    GSlider* MakeSlider(int trackHeight = 296, long style = 0) {
        const wxBitmap track = Picture(45, trackHeight, wxColour(40, 40, 40));
        const wxBitmap thumb = Picture(21, 20, wxColour(160, 160, 160));
        auto* s = new GSlider(panel, 105, wxPoint(20, 20), style, "level", track, track, thumb,
                              thumb, thumb, thumb);
        s->SetRange(0, 200);
        s->SetDefault(0, 100);
        s->SetValue(0, 100);
        return s;
    }
    void SetUp() override {
        ControlTest::SetUp();
        slider = MakeSlider();
        sent = std::make_unique<Recorder<GSliderEvent>>(panel, wxEVT_GSLIDER);
    }
    // The centre of thumb i.
    wxPoint Centre(unsigned i) const {
        const GSliderThumb& t = slider->Thumb(i);
        // Integer halves: for the 21 x 20 thumb the centre is x + 10, y + 10, which is why the
        // bottom check below adds 10 to the thumb's top.
        return wxPoint(t.x + t.width / 2, t.y + t.height / 2);
    }
};

TEST_F(SliderTest, SizeIsTheTrackPictureAndTheExtremesSitAtTheTrackEnds) {
    EXPECT_EQ(slider->GetSize(), wxSize(45, 296));
    slider->SetValue(0, 200);
    // The maximum puts the centre on trackTop and the minimum on the track's last row, trackTop +
    // trackLength - 1; x 12 is (45 - 21) / 2, centring the thumb across the track.
    EXPECT_EQ(Centre(0).y, slider->trackTop);
    slider->SetValue(0, 0);
    EXPECT_EQ(slider->Thumb(0).y + 10, slider->trackTop + slider->trackLength - 1);
    EXPECT_EQ(slider->Thumb(0).x, 12);
}

TEST_F(SliderTest, SettersClampAndSendNothing) {
    slider->SetValue(0, 250);
    EXPECT_EQ(slider->GetValue(0), 200);
    slider->SetValue(0, -3);
    EXPECT_EQ(slider->GetValue(0), 0);
    slider->SetRange(10, 50);  // re-clamps the thumb into the new range
    // The thumb sits at 0 after the previous line, so narrowing to 10..50 lifts it to the new
    // minimum 10.
    EXPECT_EQ(slider->GetValue(0), 10);
    slider->SetRange(300, 20);  // either order
    EXPECT_EQ(slider->GetMin(), 20);
    EXPECT_EQ(slider->GetMax(), 300);
    slider->SetDefault(0, 30);
    EXPECT_EQ(sent->Count(), 0u);
}

TEST_F(SliderTest, RangeThatKeepsTheValueLeavesTheThumbWhereItWas) {
    const int y = slider->Thumb(0).y;
    slider->SetRange(0, 400);  // 100 stays inside: the thumb is placed anew only later
    EXPECT_EQ(slider->Thumb(0).y, y);
    slider->SetValue(0, 101);  // a quarter of the new range: far below the old place
    // 101 in 0..400 sits about a quarter up, while 100 in 0..200 was the middle, so the thumb
    // lands well over 50 rows lower.
    EXPECT_GT(slider->Thumb(0).y, y + 50);
}

TEST_F(SliderTest, WheelAndKeysMoveByOneUnitWithOneEventEach) {
    struct Case {
        const char* name;
        std::function<void()> act;
        float start, expected;
        std::size_t events;
    } const cases[] = {
        {"three notches up", [&] { Wheel(slider, 3); }, 100, 101, 1},
        {"one notch down", [&] { Wheel(slider, -1); }, 100, 99, 1},
        {"zero rotation", [&] { Wheel(slider, 0); }, 100, 100, 0},
        {"sideways scroll right is not the wheel", [&] { SidewaysScroll(slider, 1); }, 100, 100, 0},
        {"sideways scroll left is not the wheel", [&] { SidewaysScroll(slider, -1); }, 100, 100, 0},
        {"wheel at the maximum still reports", [&] { Wheel(slider, 1); }, 200, 200, 1},
        {"Up", [&] { Key(slider, WXK_UP); }, 100, 101, 1},
        {"keypad Up", [&] { Key(slider, WXK_NUMPAD_UP); }, 100, 101, 1},
        {"Down", [&] { Key(slider, WXK_DOWN); }, 100, 99, 1},
        {"keypad Down", [&] { Key(slider, WXK_NUMPAD_DOWN); }, 100, 99, 1},
        {"Right does nothing", [&] { Key(slider, WXK_RIGHT); }, 100, 100, 0},
    };
    // Each case resets the value with the silent setter and clears the recorder, so the count
    // holds only the action's own events; any nonzero rotation moves exactly one unit, and at the
    // maximum an event is still sent carrying 200.
    for (const auto& c : cases) {
        slider->SetValue(0, c.start);
        sent->Clear();
        c.act();
        EXPECT_EQ(slider->GetValue(0), c.expected) << c.name;
        ASSERT_EQ(sent->Count(), c.events) << c.name;
        if (c.events) {
            EXPECT_EQ(sent->Last().value, c.expected) << c.name;
            EXPECT_EQ(sent->Last().index, 0) << c.name;
            EXPECT_EQ(sent->Last().GetId(), 105) << c.name;
        }
    }
    EXPECT_FALSE(Key(slider, WXK_UP));  // keys are not passed on
}

TEST_F(SliderTest, DragFollowsThePointerAndPinsAtTheMaximum) {
    const wxPoint c = Centre(0);
    Mouse(slider, wxEVT_LEFT_DOWN, c.x, c.y + 3);  // grabbed 3 rows below the centre
    EXPECT_TRUE(slider->dragging);
    EXPECT_EQ(sent->Count(), 0u);

    // Moving to the grab point again keeps the value within one unit of 100; the tolerance allows
    // for the conversion between rows and values.
    Drag(slider, c.x, c.y + 3);  // no movement: the value stays about where it was
    ASSERT_EQ(sent->Count(), 1u);
    EXPECT_NEAR(sent->Last().value, 100, 1.0);

    Drag(slider, c.x, -500);
    Drag(slider, c.x, -900);
    ASSERT_EQ(sent->Count(), 3u);
    // Both drags far above the track report 200, not larger values, and leave the centre on
    // trackTop.
    EXPECT_EQ(sent->events[1].value, 200);
    EXPECT_EQ(sent->events[2].value, 200);
    EXPECT_EQ(Centre(0).y, slider->trackTop);

    Mouse(slider, wxEVT_LEFT_UP, c.x, -900);
    EXPECT_FALSE(slider->dragging);
    EXPECT_FALSE(slider->HasCapture());
    Drag(slider, c.x, 200);  // motion after the release changes nothing
    EXPECT_EQ(sent->Count(), 3u);
}

TEST_F(SliderTest, MotionWithoutAButtonDownDoesNotMoveTheThumb) {
    const wxPoint c = Centre(0);
    Mouse(slider, wxEVT_LEFT_DOWN, c.x, c.y);
    // The motion carries no pressed button (the helper's last argument), so even after a press on
    // the thumb it must not move the value.
    Mouse(slider, wxEVT_MOTION, c.x, 0, false);
    EXPECT_EQ(sent->Count(), 0u);
    EXPECT_EQ(slider->GetValue(0), 100);
    Mouse(slider, wxEVT_LEFT_UP, c.x, c.y);
}

TEST_F(SliderTest, LosingTheCaptureEndsTheDrag) {
    const wxPoint c = Centre(0);
    Mouse(slider, wxEVT_LEFT_DOWN, c.x, c.y);
    ASSERT_TRUE(slider->dragging);
    LoseCapture(slider);
    EXPECT_FALSE(slider->dragging);
    Drag(slider, c.x, 0);
    EXPECT_EQ(sent->Count(), 0u);
}

TEST_F(SliderTest, DoubleClickRestoresTheDefault) {
    slider->SetValue(0, 170);
    const wxPoint c = Centre(0);
    DoubleClick(slider, c.x, c.y);
    EXPECT_EQ(slider->GetValue(0), 100);
    ASSERT_EQ(sent->Count(), 1u);
    EXPECT_EQ(sent->Last().value, 100);
}

TEST_F(SliderTest, PressOutsideTheThumbsAndRightReleaseGoToTheParent) {
    Recorder<wxMouseEvent> presses(panel, wxEVT_LEFT_DOWN);
    Recorder<wxMouseEvent> rightUps(panel, wxEVT_RIGHT_UP);
    Mouse(slider, wxEVT_LEFT_DOWN, 2, 2);  // on the track, away from the thumb
    // The slider left the track press unhandled, so the panel's recorder saw it, and no drag
    // started.
    EXPECT_EQ(presses.Count(), 1u);
    EXPECT_FALSE(slider->dragging);
    Mouse(slider, wxEVT_RIGHT_UP, 2, 2);
    EXPECT_EQ(rightUps.Count(), 1u);
    const wxPoint c = Centre(0);
    Mouse(slider, wxEVT_LEFT_DOWN, c.x, c.y);  // on the thumb: the slider keeps it
    EXPECT_EQ(presses.Count(), 1u);
    Mouse(slider, wxEVT_LEFT_UP, c.x, c.y);
}

TEST_F(SliderTest, AddedThumbsSpreadOverTheRangeAndEachIsDraggedOnItsOwn) {
    slider->SetRange(0, 127);
    slider->AddThumb();
    ASSERT_EQ(slider->thumbCount, 2);
    // Two thumbs in 0..127 sit at (j + 1) * 127 / (n + 1), giving 42.333 and 84.666, and the new
    // thumb takes its spread value as its default too; with three thumbs the step is 31.75.
    EXPECT_NEAR(slider->GetValue(0), 42.333, 0.001);
    EXPECT_NEAR(slider->GetValue(1), 84.666, 0.001);
    EXPECT_NEAR(slider->Thumb(1).defaultValue, 84.666, 0.001);
    slider->AddThumb();
    ASSERT_EQ(slider->thumbCount, 3);
    const float spread[] = {31.75f, 63.5f, 95.25f};
    for (unsigned j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(slider->GetValue(j), spread[j]);
    EXPECT_EQ(sent->Count(), 0u);

    // Pressing thumb 2 selects it: the wheel and the keys then act on it.
    const wxPoint c = Centre(2);
    Mouse(slider, wxEVT_LEFT_DOWN, c.x, c.y);
    Mouse(slider, wxEVT_LEFT_UP, c.x, c.y);
    EXPECT_EQ(slider->selected, 2);
    EXPECT_TRUE(slider->Thumb(2).focused);
    EXPECT_FALSE(slider->Thumb(0).focused);
    Wheel(slider, 1);
    ASSERT_EQ(sent->Count(), 1u);
    EXPECT_EQ(sent->Last().index, 2);
    // The wheel moved only the selected thumb 2, from 95.25 to 96.25, while thumb 1 stayed at
    // 63.5.
    EXPECT_FLOAT_EQ(sent->Last().value, 96.25f);
    EXPECT_FLOAT_EQ(slider->GetValue(1), 63.5f);

    // Removing the selected thumb leaves the selection on an existing one.
    slider->RemoveThumb();
    EXPECT_EQ(slider->thumbCount, 2);
    EXPECT_LT(slider->selected, 2);
    Key(slider, WXK_UP);
    EXPECT_EQ(sent->Count(), 2u);
}

TEST_F(SliderTest, WithoutThumbsPressesGoToTheParentAndWheelAndKeysDoNothing) {
    slider->RemoveThumb();
    EXPECT_EQ(slider->thumbCount, 0);
    Recorder<wxMouseEvent> presses(panel, wxEVT_LEFT_DOWN);
    Recorder<wxMouseEvent> rightUps(panel, wxEVT_RIGHT_UP);
    // Every input below is tried on a slider with no thumbs; only the press and the right release
    // reach the panel, and the rest sends no slider event.
    Mouse(slider, wxEVT_LEFT_DOWN, 22, 150);
    EXPECT_EQ(presses.Count(), 1u);
    Mouse(slider, wxEVT_RIGHT_UP, 22, 150);  // the owner's context menu still opens
    EXPECT_EQ(rightUps.Count(), 1u);
    Wheel(slider, 1);
    Key(slider, WXK_UP);
    Drag(slider, 22, 10);
    EXPECT_EQ(sent->Count(), 0u);
    slider->AddThumb();  // nothing to copy
    EXPECT_EQ(slider->thumbCount, 0);
}

TEST_F(SliderTest, EmptyRangeAndFlatTrackGiveFiniteValues) {
    slider->SetRange(5, 5);
    const wxPoint c = Centre(0);
    Mouse(slider, wxEVT_LEFT_DOWN, c.x, c.y);
    Drag(slider, c.x, 0);
    Mouse(slider, wxEVT_LEFT_UP, c.x, 0);
    ASSERT_EQ(sent->Count(), 1u);
    // With min equal to max the drag still reports once, and the value is 5 rather than the result
    // of a division by zero.
    EXPECT_EQ(sent->Last().value, 5);

    // A track picture no taller than the thumb leaves no travel.
    GSlider* flat = MakeSlider(24);
    // 60 is set after MakeSlider's 100 and before flatSent exists, so this recorder sees only the
    // drag.
    flat->SetValue(0, 60);
    Recorder<GSliderEvent> flatSent(flat, wxEVT_GSLIDER);
    const GSliderThumb& t = flat->Thumb(0);
    Mouse(flat, wxEVT_LEFT_DOWN, t.x + 2, t.y + 2);
    Drag(flat, t.x + 2, -40);
    Mouse(flat, wxEVT_LEFT_UP, t.x + 2, -40);
    ASSERT_EQ(flatSent.Count(), 1u);
    EXPECT_TRUE(std::isfinite(flatSent.Last().value));
    // No travel means the drag reports once but keeps 60, however far the pointer goes.
    EXPECT_EQ(flat->GetValue(0), 60);
}

TEST_F(SliderTest, LeavingEndsTheDragOnlyWithoutCapture) {
    GSlider* free = MakeSlider(296, G_NO_CAPTURE);
    const GSliderThumb& t = free->Thumb(0);
    Mouse(free, wxEVT_LEFT_DOWN, t.x + 2, t.y + 2);
    // Without capture the press does not grab the mouse, so leaving the window ends the drag.
    EXPECT_FALSE(free->HasCapture());
    Mouse(free, wxEVT_LEAVE_WINDOW, 60, 10);
    EXPECT_FALSE(free->dragging);

    const wxPoint c = Centre(0);
    Mouse(slider, wxEVT_LEFT_DOWN, c.x, c.y);
    Mouse(slider, wxEVT_LEAVE_WINDOW, 60, 10);
    EXPECT_TRUE(slider->dragging);
    Mouse(slider, wxEVT_LEFT_UP, 60, 10);
}

}  // namespace
