#include "widgets/GControl.h"
#include "widgets/GScrollBar.h"

#include "GuiTestSupport.h"

namespace {

// A main panel of 800 x 300 with a track panel whose one strip starts at x = 100.
class ScrollBarTest : public ControlTest {
protected:
    wxPanel* host = nullptr;
    wxPanel* tracks = nullptr;
    wxWindow* strip = nullptr;
    GScrollBar* bar = nullptr;
    std::unique_ptr<Recorder<GScrollBarEvent>> sent;

    void SetUp() override {
        ControlTest::SetUp();
        frame->SetSize(1000, 400);
        host = new wxPanel(panel, wxID_ANY, wxPoint(0, 0), wxSize(800, 300), wxBORDER_NONE);
        tracks = new wxPanel(host, wxID_ANY, wxPoint(0, 0), wxSize(800, 285));
        strip = new wxPanel(tracks, wxID_ANY, wxPoint(100, 0), wxSize(60, 200));
        bar = new GScrollBar(host, tracks, 110, 0);
        sent = std::make_unique<Recorder<GScrollBarEvent>>(host, wxEVT_GSCROLLBAR);
    }
    int StripX() const { return strip->GetPosition().x; }

    // 1000 pixels of content in an 800-pixel view, the thumb dragged to the right end.
    void ScrollToTheEnd() {
        bar->SetContentSize(800, 1000);
        Mouse(bar, wxEVT_LEFT_DOWN, 20, 5);
        Drag(bar, 5000, 5);
        Mouse(bar, wxEVT_LEFT_UP, 5000, 5);
        ASSERT_EQ(bar->position, 200);
    }

    // Whether the bar passed the mouse event on.
    bool PassedOn(wxEventType type, int x) { return Mouse(bar, type, x, 5); }
};

TEST_F(ScrollBarTest, LiesAlongTheParentsBottomAndPaintsOnlyOnceShown) {
    EXPECT_EQ(bar->GetPosition(), wxPoint(0, 285));
    EXPECT_EQ(bar->GetSize(), wxSize(800, 15));
    EXPECT_EQ(bar->GetName(), "scrollbar");
    EXPECT_FALSE(bar->visible);
    bar->SetContentSize(800, 1000);
    EXPECT_TRUE(bar->visible);
    EXPECT_EQ(bar->thumbWidth, 616);
    EXPECT_EQ(bar->thumbX, 15);
    EXPECT_EQ(bar->position, 0);
    bar->HideBar();
    EXPECT_FALSE(bar->visible);
    EXPECT_FALSE(bar->IsShown());
}

TEST_F(ScrollBarTest, NothingToScrollPassesEveryMouseEventOn) {
    bar->SetContentSize(800, 500);
    EXPECT_EQ(bar->thumbWidth, 770);
    for (wxEventType t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
        EXPECT_TRUE(PassedOn(t, 790));
    EXPECT_EQ(sent->Count(), 0u);

    bar->SetContentSize(800, 0);  // no content at all: no division by zero
    EXPECT_EQ(bar->thumbWidth, 770);
    EXPECT_EQ(bar->thumbX, 15);
}

TEST_F(ScrollBarTest, ArrowsMoveTheThumbByTenAndScrollTheTarget) {
    bar->SetContentSize(800, 1000);
    Mouse(bar, wxEVT_LEFT_DOWN, 5, 5);  // left arrow at the start
    EXPECT_EQ(bar->thumbX, 15);
    ASSERT_EQ(sent->Count(), 1u);
    EXPECT_EQ(sent->Last().position, 0);
    EXPECT_EQ(sent->Last().GetId(), 110);

    Mouse(bar, wxEVT_LEFT_DOWN, 795, 5);  // right arrow
    EXPECT_EQ(bar->thumbX, 25);
    EXPECT_EQ(bar->position, 13);  // 6 percent of 1000 - 800 + 30
    EXPECT_EQ(sent->Last().position, 13);
    EXPECT_EQ(StripX(), 87);
    EXPECT_EQ(bar->scrollOffset, -13);

    for (int i = 0; i < 30; ++i) Mouse(bar, wxEVT_LEFT_DOWN, 795, 5);
    EXPECT_EQ(bar->thumbX, 169);
    EXPECT_EQ(bar->position, 230);  // the arrows' scale at the right end
    EXPECT_EQ(StripX(), 100 - 230);

    sent->Clear();
    Mouse(bar, wxEVT_LEFT_DOWN, 100, 5);  // the track left of the thumb does nothing
    EXPECT_EQ(sent->Count(), 0u);
    EXPECT_EQ(bar->thumbX, 169);
    EXPECT_FALSE(bar->dragging);
}

TEST_F(ScrollBarTest, DraggingTheThumbScrollsByItsOwnScale) {
    bar->SetContentSize(800, 1000);
    Mouse(bar, wxEVT_LEFT_DOWN, 20, 5);  // grabbed 5 pixels into the thumb
    EXPECT_TRUE(bar->dragging);
    EXPECT_EQ(bar->grabOffset, 5);
    EXPECT_EQ(sent->Count(), 0u);

    Drag(bar, 97, 5);  // thumb to 92: half way
    EXPECT_EQ(bar->thumbX, 92);
    EXPECT_EQ(bar->position, 100);
    EXPECT_EQ(StripX(), 0);
    Drag(bar, 5000, 5);
    EXPECT_EQ(bar->thumbX, 169);
    EXPECT_EQ(bar->position, 200);  // content - bar width
    EXPECT_EQ(StripX(), -100);
    EXPECT_EQ(sent->Count(), 2u);

    Mouse(bar, wxEVT_LEFT_UP, 5000, 5);
    EXPECT_FALSE(bar->dragging);
    EXPECT_FALSE(bar->HasCapture());
    EXPECT_TRUE(PassedOn(wxEVT_MOTION, 300));  // not dragging: passed on
}

TEST_F(ScrollBarTest, WideningWhileAtTheRightEndKeepsTheContentsEndInPlace) {
    ScrollToTheEnd();

    host->SetSize(900, 300);
    bar->SetContentSize(900, 1000);
    EXPECT_EQ(bar->GetSize(), wxSize(900, 15));
    EXPECT_EQ(bar->thumbWidth, 783);
    EXPECT_EQ(bar->position, 100);  // moved right by the 100 pixels gained
    EXPECT_EQ(bar->scrollOffset, -100);
    EXPECT_EQ(bar->thumbX, 900 - 783 - 15);
    EXPECT_EQ(StripX(), 0);
    EXPECT_EQ(bar->parentWidth, 900);

    bar->ResetScroll();
    EXPECT_EQ(bar->position, 0);
    EXPECT_EQ(bar->scrollOffset, 0);
    EXPECT_EQ(StripX(), 100);
}

TEST_F(ScrollBarTest, WideningByMoreThanThePositionStopsTheContentAtItsStart) {
    ScrollToTheEnd();

    // 300 pixels gained against a position of 200: the strip comes back to
    // where it started, not 100 pixels beyond it.
    host->SetSize(1100, 300);
    bar->SetContentSize(1100, 1000);
    EXPECT_EQ(bar->position, 0);
    EXPECT_EQ(bar->scrollOffset, 0);
    EXPECT_EQ(StripX(), 100);
}

TEST_F(ScrollBarTest, LosingTheCaptureEndsTheDrag) {
    bar->SetContentSize(800, 1000);
    Mouse(bar, wxEVT_LEFT_DOWN, 20, 5);
    ASSERT_TRUE(bar->dragging);
    LoseCapture(bar);
    EXPECT_FALSE(bar->dragging);
}

}  // namespace
