#include "widgets/GNumberBox.h"
#include "widgets/TextEdit.h"

#include <wx/uiaction.h>

#include "GuiTestSupport.h"
#include "RealWheel.h"

namespace {

class NumberBoxTest : public ControlTest {
protected:
    GNumberBox* box = nullptr;
    std::unique_ptr<Recorder<GNumberBoxEvent>> sent;

    void SetUp() override {
        ControlTest::SetUp();
        box = new GNumberBox(panel, 209, "", wxPoint(10, 10), wxSize(50, 20));
        box->SetRange(0, 100);
        box->SetDefault(64);
        box->SetValue(50);
        sent = std::make_unique<Recorder<GNumberBoxEvent>>(panel, wxEVT_GNUMBERBOX);
    }
};

TEST_F(NumberBoxTest, TextSetLikeTypingIsClampedIntoTheRangeAndReported) {
    box->SetRange(1, 127);
    struct Case {
        const char* typed;
        const char* shown;
        int value;
    } const cases[] = {
        {"0", "1", 1},    {"", "1", 1},       {"200", "127", 127},
        {"64", "64", 64}, {"12x", "12x", 12}, {"abc", "1", 1},
    };
    for (const auto& c : cases) {
        sent->Clear();
        box->SetValue(wxString(c.typed));
        EXPECT_EQ(box->GetValue(), c.shown) << '"' << c.typed << '"';
        EXPECT_EQ(box->value, c.value) << '"' << c.typed << '"';
        ASSERT_EQ(sent->Count(), 1u) << '"' << c.typed << '"';
        EXPECT_EQ(sent->Last().GetId(), 209);
    }
}

TEST_F(NumberBoxTest, SetValueClampsAndSendsNothing) {
    box->SetValue(150);
    EXPECT_EQ(box->GetValue(), "100");
    EXPECT_EQ(box->value, 100);
    box->SetValue(-4);
    EXPECT_EQ(box->GetValue(), "0");
    box->SetRange(0, 10);  // the shown value is not clamped until the next change
    box->SetValue(wxString("50"));
    sent->Clear();
    box->SetRange(0, 100);
    box->SetValue(50);
    box->SetRange(0, 10);
    EXPECT_EQ(box->GetValue(), "50");
    EXPECT_EQ(box->value, 50);
    EXPECT_EQ(sent->Count(), 0u);
}

TEST_F(NumberBoxTest, WheelAndKeysStepByOneAndKeysArePassedOn) {
    struct Case {
        const char* name;
        std::function<bool()> act;  // returns whether the event was passed on
        int expected;
        bool passedOn;
    } const cases[] = {
        {"three notches up",
         [&] {
             Wheel(box, 3);
             return false;
         },
         51, false},
        {"one notch down",
         [&] {
             Wheel(box, -1);
             return false;
         },
         49, false},
        {"Up", [&] { return Key(box, WXK_UP); }, 51, true},
        {"keypad Up", [&] { return Key(box, WXK_NUMPAD_UP); }, 51, true},
        {"Down", [&] { return Key(box, WXK_DOWN); }, 49, true},
        {"keypad Down", [&] { return Key(box, WXK_NUMPAD_DOWN); }, 49, true},
    };
    for (const auto& c : cases) {
        box->SetValue(50);
        sent->Clear();
        EXPECT_EQ(c.act(), c.passedOn) << c.name;
        EXPECT_EQ(box->value, c.expected) << c.name;
        EXPECT_EQ(box->GetValue(), wxString::Format("%d", c.expected)) << c.name;
        EXPECT_EQ(sent->Count(), 1u) << c.name;
    }
    box->SetValue(100);
    sent->Clear();
    Wheel(box, 1);  // at the maximum: still one event
    EXPECT_EQ(box->value, 100);
    EXPECT_EQ(sent->Count(), 1u);
    sent->Clear();
    Wheel(box, 0);
    EXPECT_TRUE(Key(box, 'A'));
    EXPECT_EQ(sent->Count(), 0u);
    // A sideways scroll is not the wheel.
    box->SetValue(50);
    for (int notches : {1, -1}) SidewaysScroll(box, notches);
    EXPECT_EQ(box->value, 50);
    EXPECT_EQ(box->GetValue(), "50");
    EXPECT_EQ(sent->Count(), 0u);
}

TEST_F(NumberBoxTest, DragUpAddsOnePerPixelWithOneEventPerMotion) {
    Mouse(box, wxEVT_LEFT_DOWN, 10, 50);
    EXPECT_TRUE(box->dragging);
    EXPECT_EQ(sent->Count(), 0u);
    for (int y : {40, 30, 20}) Drag(box, 10, y);
    EXPECT_EQ(box->value, 80);
    ASSERT_EQ(sent->Count(), 3u);

    Mouse(box, wxEVT_LEAVE_WINDOW, 10, -10);  // leaving does not end the drag
    EXPECT_TRUE(box->dragging);
    Drag(box, 10, -30);
    Drag(box, 10, -40);
    EXPECT_EQ(box->value, 100);
    EXPECT_EQ(sent->Count(), 5u);
    Mouse(box, wxEVT_LEFT_UP, 10, -40);
    EXPECT_FALSE(box->dragging);
    EXPECT_FALSE(box->HasCapture());
}

// The same through the X server, where the pointer leaves the box on the way:
// every step of the drag and the release reach the box, and the next press
// elsewhere is free again.
TEST_F(NumberBoxTest, RealDragReachesTheBoxBeyondItsEdgesUntilTheRelease) {
    const struct {
        const char* name;
        int dy;        // pointer movement, in 6 steps
        int expected;  // from 50 in 0..100
    } cases[] = {
        {"30 pixels up", -30, 80},
        {"80 pixels up: pinned at the maximum", -80, 100},
        {"12 pixels down", 12, 38},
    };
    box->Move(200, 250);  // room above for the pointer on the screen
    wxUIActionSimulator sim;
    for (const auto& c : cases) {
        box->SetValue(50);
        sent->Clear();
        const wxPoint start = box->ClientToScreen(wxPoint(10, 10));
        sim.MouseMove(start);
        Settle(5);
        sim.MouseDown();
        Settle(5);
        if (!box->dragging) {
            sim.MouseUp();
            GTEST_SKIP() << "the X server did not deliver the press to the box";
        }
        for (int step = 1; step <= 6; ++step) {
            sim.MouseMove(start + wxPoint(0, c.dy * step / 6));
            Settle(5);
        }
        sim.MouseUp();
        Settle(5);
        EXPECT_EQ(box->value, c.expected) << c.name;
        EXPECT_EQ(box->GetValue(), wxString::Format("%d", c.expected)) << c.name;
        EXPECT_EQ(sent->Count(), 6u) << c.name << ": one event per motion";
        EXPECT_FALSE(box->dragging) << c.name << ": the release reached the box";
        EXPECT_EQ(wxWindow::GetCapture(), nullptr) << c.name;
    }
}

// Wheel turns through the X server over the box reach the box itself (the
// native field did not ask for them, so they went to the parent window), and
// a sideways scroll changes nothing.
TEST_F(NumberBoxTest, RealWheelTurnsOverTheBoxReachIt) {
    Recorder<wxMouseEvent> parentWheel(panel, wxEVT_MOUSEWHEEL);
    const struct {
        const char* name;
        RealWheel direction;
        int expected;
        std::size_t events;
    } cases[] = {
        {"up", RealWheel::Up, 51, 1},
        {"down", RealWheel::Down, 49, 1},
        {"sideways left", RealWheel::Left, 50, 0},
        {"sideways right", RealWheel::Right, 50, 0},
    };
    wxUIActionSimulator sim;
    sim.MouseMove(box->ClientToScreen(wxPoint(10, 10)));
    wxYield();
    for (const auto& c : cases) {
        box->SetValue(50);
        sent->Clear();
        parentWheel.Clear();
        ASSERT_TRUE(TurnRealWheel(c.direction)) << c.name;
        Settle(5);
        SettleUntil([&] { return sent->Count() >= c.events; }, 25);
        EXPECT_EQ(parentWheel.Count(), 0u)
            << c.name << ": the turn went past the box to its parent";
        EXPECT_EQ(box->value, c.expected) << c.name;
        EXPECT_EQ(sent->Count(), c.events) << c.name;
    }
}

TEST_F(NumberBoxTest, DoubleClickRestoresTheDefaultAfterThePressReReadsTheText) {
    box->ChangeValue("77");  // shown but not yet read
    Mouse(box, wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_EQ(box->value, 77);
    EXPECT_EQ(sent->Count(), 0u);
    Mouse(box, wxEVT_LEFT_UP, 5, 5);
    Mouse(box, wxEVT_LEFT_DOWN, 5, 5);
    Mouse(box, wxEVT_LEFT_DCLICK, 5, 5);
    Mouse(box, wxEVT_LEFT_UP, 5, 5);
    EXPECT_EQ(box->value, 64);
    EXPECT_EQ(box->GetValue(), "64");
    EXPECT_EQ(sent->Count(), 1u);
}

TEST_F(NumberBoxTest, TextIsLimitedToTheCharactersOfTheMaximum) {
    box->SetRange(-127, 127);
    // Typed for real through the X server: "-127" does not fit in three characters.
    box->SetFocus();
    box->SelectAll();
    wxYield();
    wxUIActionSimulator sim;
    sim.Text("-127");
    SettleUntil([&] { return box->GetValue() == "-12"; }, 50);
    if (box->GetValue().empty() || box->GetValue() == "50")
        GTEST_SKIP() << "the X server did not deliver the typed keys to the box";
    EXPECT_EQ(box->GetValue(), "-12");
    EXPECT_EQ(box->value, -12);
    // The wheel and the keys still reach -127.
    box->SetValue(-126);
    Wheel(box, -1);
    EXPECT_EQ(box->GetValue(), "-127");
}

// Real key presses through the X server on the middle of three boxes in a
// column: Up and Down change that box every time and leave the focus in it,
// instead of the window system moving the focus to the box above or below.
TEST_F(NumberBoxTest, UpAndDownKeysKeepTheFocusInTheBox) {
    GNumberBox* column[3];
    for (int i = 0; i < 3; ++i) {
        column[i] = new GNumberBox(panel, 220 + i, "", wxPoint(200, 20 + 40 * i), wxSize(50, 20));
        column[i]->SetRange(0, 100);
    }
    GNumberBox* middle = column[1];
    const struct {
        const char* name;
        int key;
        int step;
    } cases[] = {
        {"Up", WXK_UP, 1},
        {"Down", WXK_DOWN, -1},
        {"keypad Up", WXK_NUMPAD_UP, 1},
        {"keypad Down", WXK_NUMPAD_DOWN, -1},
    };
    wxUIActionSimulator sim;
    for (const auto& c : cases) {
        for (GNumberBox* b : column) b->SetValue(50);
        middle->SetFocus();
        wxYield();
        for (int press = 0; press < 2; ++press) {
            sim.Char(c.key);
            SettleUntil([&] { return middle->value != 50 + press * c.step; }, 50);
        }
        if (middle->value == 50 && column[0]->value == 50 && column[2]->value == 50)
            GTEST_SKIP() << "the X server did not deliver " << c.name << " to the box";
        EXPECT_EQ(wxWindow::FindFocus(), middle) << c.name;
        EXPECT_EQ(middle->value, 50 + 2 * c.step) << c.name;
        EXPECT_EQ(column[0]->value, 50) << c.name;
        EXPECT_EQ(column[2]->value, 50) << c.name;
    }
}

class TextEditTest : public ControlTest {};

TEST_F(TextEditTest, ReportsEveryChangeAfterCreationButNotTheInitialText) {
    Recorder<GTextEvent> early(panel, wxEVT_GTEXT);
    TextEdit* edit = new TextEdit(panel, 120, wxPoint(0, 0), wxSize(80, 40),
                                  wxTE_MULTILINE | wxTE_CENTRE, "Kick");
    EXPECT_EQ(early.Count(), 0u);
    EXPECT_EQ(edit->initialValue, "Kick");
    edit->SetValue("Snare");
    ASSERT_EQ(early.Count(), 1u);
    EXPECT_EQ(early.Last().GetId(), 120);
    EXPECT_EQ(early.Last().GetEventObject(), edit);
    edit->AppendText("!");
    EXPECT_EQ(early.Count(), 2u);
    EXPECT_EQ(edit->GetValue(), "Snare!");
}

}  // namespace
