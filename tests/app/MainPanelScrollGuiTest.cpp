#include "GuiTestApp.h"

#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "tracks/TrackPanel.h"
#include "tracks/Trigger.h"
#include "engine/TrackStore.h"
#include "widgets/GScrollBar.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

// After gtest: Xlib defines macros (None, Bool) that gtest uses as names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// The width of the window's inside, which the strips and the bar share (a
// window manager's border adds to the window's own width).
constexpr int WINDOW_WIDTH = 800;
// Longer than the window system's double-click time (400 ms by default).
constexpr int DOUBLE_CLICK_MS = 500;

// The main window 800 pixels wide with eleven Trigger tracks, and the mouse
// is the X server's, as a person would use it.
class MainPanelScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        // The splash and the version notes would lie over the scroll bar.
        GuiTest::ClearStartWindows();
        SetWindowWidth(WINDOW_WIDTH);
        ASSERT_EQ(GuiTest::Frame().GetClientSize().x, WINDOW_WIDTH);

        bar = panel.scrollBar;
        for (int i = 0; i < 11; ++i) program.trackStore->AddTriggerTrack();
        firstStrip = panel.trackPanel->StripOf(1);
        ASSERT_NE(firstStrip, nullptr);
        GuiTest::Pump(200);
    }

    void TearDown() override {
        program.trackStore->DeleteAllTracks();
        // Also after a set-up that stopped before the bar was found.
        if (bar) bar->ResetScroll();
        if (display) XCloseDisplay(display);
    }

    void SetWindowWidth(int width) {
        GuiTest::Frame().SetClientSize(width, GuiTest::Frame().GetClientSize().y);
        GuiTest::Pump(1000,
                      [this, width] { return panel.GetSize().x == width && BarWidth() == width; });
    }

    int BarWidth() const { return panel.scrollBar->GetSize().x; }

    // Moves the pointer to (x, y) of the scroll bar.
    void PointAt(int x, int y) {
        const wxPoint at = bar->ClientToScreen(wxPoint(x, y));
        XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
        XFlush(display);
        GuiTest::Pump(80);
    }

    void LeftButton(bool down) {
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
        XFlush(display);
        GuiTest::Pump(80);
    }

    // One click; the next one comes after the double-click time, since the
    // bar takes a second quick press as a double click and ignores it.
    void ClickAt(int x) {
        PointAt(x, 7);
        LeftButton(true);
        LeftButton(false);
        GuiTest::Pump(DOUBLE_CLICK_MS);
    }

    void DragThumb(int fromX, int toX) {
        PointAt(fromX, 7);
        LeftButton(true);
        for (int x = fromX; x != toX; x += (toX > fromX ? 1 : -1) * std::min(40, std::abs(toX - x)))
            PointAt(x, 7);
        PointAt(toX, 7);
        LeftButton(false);
        GuiTest::Pump(DOUBLE_CLICK_MS);
    }

    // The bar, the track panel's offset and the strips agree on `position`.
    void ExpectScrolledTo(int position) {
        EXPECT_EQ(bar->position, position);
        EXPECT_EQ(bar->scrollOffset, -position);
        EXPECT_EQ(panel.trackPanel->scrollOffset, -position);
        EXPECT_EQ(firstStrip->GetPosition().x, -position);
    }

    MainPanel& panel = GuiTest::Panel();
    Program& program = GuiTest::TheProgram();
    GScrollBar* bar = nullptr;
    wxWindow* firstStrip = nullptr;
    Display* display = nullptr;
};

// The window geometry set at start-up already fits the bar: it is drawn from
// the first picture on, with nothing to scroll.
TEST(MainPanelScroll, StartUpShowsTheBarFittedToTheWindowBeforeAnyTrack) {
    MainPanel& panel = GuiTest::Panel();
    Program& program = GuiTest::TheProgram();
    GScrollBar* bar = panel.scrollBar;
    ASSERT_EQ(program.trackStore->trackCount, 0);
    const int width = GuiTest::Frame().GetClientSize().x;
    EXPECT_TRUE(bar->visible);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->contentWidth, 0);
    EXPECT_EQ(bar->parentWidth, width);
    EXPECT_EQ(bar->thumbWidth, width - 30);
    EXPECT_EQ(bar->thumbX, 15);
    EXPECT_EQ(bar->position, 0);
}

TEST_F(MainPanelScrollTest, ContentWidthFollowsEveryAddAndDelete) {
    EXPECT_EQ(bar->GetId(), MainPanel::SCROLL_BAR_ID);
    EXPECT_EQ(bar->target, panel.trackPanel);
    EXPECT_TRUE(bar->visible);
    EXPECT_EQ(bar->GetRect(), wxRect(0, panel.GetClientSize().y - 15, WINDOW_WIDTH, 15));

    struct Step {
        const char* name;
        std::function<void(TrackStore&)> change;
        int contentWidth;
        int thumbWidth;  // (800 - 30) x 100 / content percent of the 800-pixel bar, at most 770
    };
    const Step steps[] = {
        {"eleven Trigger tracks", [](TrackStore&) {}, 902, 680},
        {"a MidiCC track added", [](TrackStore& s) { s.AddMidiCCTrack(); }, 984, 624},
        {"track 3 deleted", [](TrackStore& s) { s.DeleteTrack(3, false); }, 902, 680},
        {"two more deleted",
         [](TrackStore& s) {
             s.DeleteTrack(1, false);
             s.DeleteTrack(1, false);
         },
         738, 770},
        {"all deleted", [](TrackStore& s) { s.DeleteAllTracks(); }, 0, 770},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*program.trackStore);
        EXPECT_EQ(bar->contentWidth, step.contentWidth);
        EXPECT_EQ(bar->thumbWidth, step.thumbWidth);
        EXPECT_EQ(bar->thumbX, 15);
        EXPECT_EQ(panel.trackPanel->scrollOffset, 0);
    }
}

TEST_F(MainPanelScrollTest, ArrowsAndThumbMoveTheStripsAndTheTrackPanelOffset) {
    ASSERT_EQ(bar->contentWidth, 902);
    struct Step {
        const char* name;
        std::function<void()> act;
        int thumbX;
        int position;  // arrows: thumb percent x (902 - 800 + 30) / 100; drag: percent x (902 -
                       // 800) / 100
    };
    const Step steps[] = {
        {"right arrow", [this] { ClickAt(WINDOW_WIDTH - 8); }, 25, 14},
        {"right arrow again", [this] { ClickAt(WINDOW_WIDTH - 8); }, 35, 29},
        {"left arrow", [this] { ClickAt(7); }, 25, 14},
        {"thumb dragged past the right end", [this] { DragThumb(400, WINDOW_WIDTH - 5); }, 105,
         102},
        {"right arrow at the end", [this] { ClickAt(WINDOW_WIDTH - 8); }, 105, 132},
        {"thumb dragged back to the left end", [this] { DragThumb(400, 0); }, 15, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(bar->thumbX, step.thumbX);
        ExpectScrolledTo(step.position);
        EXPECT_FALSE(bar->dragging);
    }
}

TEST_F(MainPanelScrollTest, MaximisingScrollsBackToTheFirstStrip) {
    ClickAt(WINDOW_WIDTH - 8);
    ClickAt(WINDOW_WIDTH - 8);
    ASSERT_EQ(bar->position, 29);

    // Without a window manager the window system never maximises by itself:
    // the frame gets the event it would send.
    wxMaximizeEvent maximize(GuiTest::Frame().GetId());
    maximize.SetEventObject(&GuiTest::Frame());
    GuiTest::Frame().GetEventHandler()->ProcessEvent(maximize);

    ExpectScrolledTo(0);
}

TEST_F(MainPanelScrollTest, ResizingTheWindowRefitsTheBarToTheNewWidth) {
    struct Case {
        int width;
        int thumbWidth;  // (width - 30) x 100 / 902 percent of the bar, between 20 and width - 30
    };
    const Case cases[] = {{600, 378}, {1000, 970}, {WINDOW_WIDTH, 680}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SetWindowWidth(c.width);
        EXPECT_EQ(bar->GetRect(), wxRect(0, panel.GetClientSize().y - 15, c.width, 15));
        EXPECT_EQ(bar->contentWidth, 902);
        EXPECT_EQ(bar->thumbWidth, c.thumbWidth);
        EXPECT_EQ(GuiTest::Frame().size, GuiTest::Frame().GetSize());
        ExpectScrolledTo(0);
    }
}

TEST_F(MainPanelScrollTest,
       WideningWhileAtTheRightEndKeepsTheLastStripInPlaceButNeverPassesTheFirst) {
    DragThumb(400, WINDOW_WIDTH - 5);
    ASSERT_EQ(bar->position, 102);

    struct Case {
        int width;
        int position;  // 902 - width while the content is wider, else 0
    };
    const Case cases[] = {{850, 52}, {1000, 0}, {WINDOW_WIDTH, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SetWindowWidth(c.width);
        ExpectScrolledTo(c.position);
    }
}

}  // namespace
