/*
 * Tests GButton and GImage by driving their mouse handlers with synthetic events and reading back
 * what they draw into a memory bitmap. The button fixture's three pictures are flat blue for
 * normal, green for hover and red for pressed, so the colour of one pixel names the state drawn.
 * Recorders on the parent panel count the GButtonEvents sent and the right releases passed on. One
 * test goes through wxUIActionSimulator instead and skips when the X server does not deliver its
 * click to the button.
 */
#include "widgets/GButton.h"
#include "widgets/GImage.h"

#include <wx/dcmemory.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include "GuiTestSupport.h"

namespace {

class ButtonTest : public ControlTest {
protected:
    // All three pictures are 72×27, the size every button form must take and the source of the
    // last-pixel case at (71, 26).
    const wxBitmap normal = Picture(72, 27, *wxBLUE);
    const wxBitmap hoverPic = Picture(72, 27, *wxGREEN);
    const wxBitmap pressedPic = Picture(72, 27, *wxRED);

    // What the button draws in its current state.
    static wxColour Shown(GButton* b) {
        // The bitmap is cleared to black first, so an area Draw leaves untouched reads black
        // rather than matching a picture colour; (5, 5) lies inside the 72×27 picture.
        wxBitmap shot(b->GetSize());
        wxMemoryDC dc(shot);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        b->Draw(dc);
        dc.SelectObject(wxNullBitmap);
        return PixelOf(shot, 5, 5);
    }
};

// With one picture both hover and pressed are enabled, with two only hover, with three both; the
// first picture alone sets the size, and no form starts toggled.
TEST_F(ButtonTest, SizeIsThatOfTheFirstPictureInEveryForm) {
    GButton one(panel, 1, wxPoint(0, 0), normal);
    GButton two(panel, 2, wxPoint(0, 30), normal, hoverPic);
    GButton three(panel, 3, wxPoint(0, 60), normal, hoverPic, pressedPic);
    for (GButton* b : {&one, &two, &three}) EXPECT_EQ(b->GetSize(), wxSize(72, 27));
    EXPECT_TRUE(one.hoverEnabled && one.pressedEnabled);
    EXPECT_TRUE(two.hoverEnabled);
    EXPECT_FALSE(two.pressedEnabled);
    EXPECT_TRUE(three.hoverEnabled && three.pressedEnabled);
    EXPECT_FALSE(one.toggled || two.toggled || three.toggled);
}

TEST_F(ButtonTest, ReleaseOverTheButtonSendsWhereverThePressWas) {
    GButton* b = new GButton(panel, 42, wxPoint(10, 10), normal, hoverPic, pressedPic);
    Recorder<GButtonEvent> sent(panel, wxEVT_GBUTTON);

    // Every event of a step goes to (5, 5); a left release sends one event whether or not the
    // press was on the button, so a double click, with two releases, gives two.
    struct Step {
        const char* name;
        std::vector<wxEventType> events;
        std::size_t expectedEvents;
    } const steps[] = {
        {"press and release on it", {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}, 1},
        {"press on it, leave, release outside", {wxEVT_LEFT_DOWN, wxEVT_LEAVE_WINDOW}, 0},
        {"press elsewhere, release over it", {wxEVT_ENTER_WINDOW, wxEVT_LEFT_UP}, 1},
        {"double click: one per release",
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP},
         2},
    };
    for (const auto& s : steps) {
        // Button state carries from one step to the next: the second step ends with a leave, so
        // the third starts off the button.
        sent.Clear();
        for (wxEventType t : s.events) Mouse(b, t, 5, 5);
        EXPECT_EQ(sent.Count(), s.expectedEvents) << s.name;
        for (const auto& e : sent.events) {
            EXPECT_EQ(e.GetId(), 42) << s.name;
            EXPECT_EQ(e.GetEventObject(), b) << s.name;
        }
    }
}

// Under X the button that took a press keeps getting the pointer's events
// until the release, also off its edges; those are not the button's.
TEST_F(ButtonTest, EventsOffTheButtonAfterAPressAreNotItsOwn) {
    GButton* b = new GButton(panel, 42, wxPoint(10, 10), normal, hoverPic, pressedPic);
    Recorder<GButtonEvent> sent(panel, wxEVT_GBUTTON);
    // Coordinates are in the button's own client space, where x 72 or more, or y below 0, is off
    // the 72×27 picture.
    struct At {
        wxEventType type;
        int x, y;
    };
    struct Case {
        const char* name;
        std::vector<At> events;
        std::size_t expectedEvents;
        bool hoverAfter;
    } const cases[] = {
        {"press, drag off, release off",
         {{wxEVT_LEFT_DOWN, 5, 5},
          {wxEVT_LEAVE_WINDOW, 80, 5},
          {wxEVT_MOTION, 90, 5},
          {wxEVT_LEFT_UP, 90, 5}},
         0,
         false},
        {"release one pixel right of the picture",
         {{wxEVT_LEFT_DOWN, 5, 5}, {wxEVT_LEAVE_WINDOW, 72, 5}, {wxEVT_LEFT_UP, 72, 5}},
         0,
         false},
        {"release one pixel above",
         {{wxEVT_LEFT_DOWN, 5, 5}, {wxEVT_LEAVE_WINDOW, 5, -1}, {wxEVT_LEFT_UP, 5, -1}},
         0,
         false},
        {"release on the last pixel", {{wxEVT_LEFT_DOWN, 5, 5}, {wxEVT_LEFT_UP, 71, 26}}, 1, true},
        {"off and back on before the release",
         {{wxEVT_LEFT_DOWN, 5, 5},
          {wxEVT_LEAVE_WINDOW, 80, 5},
          {wxEVT_ENTER_WINDOW, 5, 5},
          {wxEVT_LEFT_UP, 5, 5}},
         1,
         true},
    };
    for (const auto& c : cases) {
        // Each case starts with a leave, so hover is false whatever the case before it left.
        Mouse(b, wxEVT_LEAVE_WINDOW, 80, 5);  // start away from the button
        sent.Clear();
        for (const At& e : c.events) Mouse(b, e.type, e.x, e.y, e.type == wxEVT_MOTION);
        // Releases at x 72 or y -1 send nothing, while (71, 26), the last pixel of 72×27, sends
        // one; hover afterwards follows where the pointer ended, and the drawn colour follows
        // hover since pressed is always cleared.
        EXPECT_EQ(sent.Count(), c.expectedEvents) << c.name;
        EXPECT_EQ(b->hover, c.hoverAfter) << c.name;
        EXPECT_FALSE(b->pressed) << c.name;
        EXPECT_EQ(Shown(b), c.hoverAfter ? *wxGREEN : *wxBLUE) << c.name;
    }

    // A right release off the button still reaches the owner.
    Recorder<wxMouseEvent> rightUps(panel, wxEVT_RIGHT_UP);
    Mouse(b, wxEVT_RIGHT_UP, 90, 5);
    EXPECT_EQ(rightUps.Count(), 1u);
}

// The same through the X server: a press dragged off the button and released
// elsewhere sends nothing; a click sends one event.
TEST_F(ButtonTest, RealPressDraggedOffAndReleasedElsewhereSendsNothing) {
    GButton* b = new GButton(panel, 43, wxPoint(100, 100), normal, hoverPic, pressedPic);
    Recorder<GButtonEvent> sent(panel, wxEVT_GBUTTON);
    wxUIActionSimulator sim;
    sim.MouseMove(b->ClientToScreen(wxPoint(5, 5)));
    Settle(10);
    sim.MouseClick();
    Settle(10);
    // Without a delivered first click the rest would prove nothing, so the test is skipped rather
    // than failed.
    if (sent.Count() == 0) GTEST_SKIP() << "the X server did not deliver the click to the button";
    ASSERT_EQ(sent.Count(), 1u);

    // The second press is dragged to (200, 150), far outside the button, and released there, so
    // the count must stay at the one event from the click.
    sim.MouseDown();
    Settle(10);
    sim.MouseMove(b->ClientToScreen(wxPoint(200, 150)));
    Settle(10);
    sim.MouseUp();
    Settle(10);
    EXPECT_EQ(sent.Count(), 1u);
    EXPECT_FALSE(b->hover);
    EXPECT_FALSE(b->pressed);
}

TEST_F(ButtonTest, PicturesFollowHoverPressAndLeave) {
    GButton* b = new GButton(panel, 1, wxPoint(0, 0), normal, hoverPic, pressedPic);
    EXPECT_EQ(Shown(b), *wxBLUE);
    Mouse(b, wxEVT_ENTER_WINDOW, 5, 5);
    EXPECT_TRUE(b->hover);
    EXPECT_EQ(Shown(b), *wxGREEN);
    Mouse(b, wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_TRUE(b->pressed);
    EXPECT_EQ(Shown(b), *wxRED);
    Mouse(b, wxEVT_LEFT_UP, 5, 5);
    EXPECT_FALSE(b->pressed);
    EXPECT_EQ(Shown(b), *wxGREEN);
    Mouse(b, wxEVT_LEAVE_WINDOW, 80, 5);
    EXPECT_FALSE(b->hover);
    EXPECT_EQ(Shown(b), *wxBLUE);

    // Two pictures: no pressed state at all.
    GButton* two = new GButton(panel, 2, wxPoint(0, 40), normal, hoverPic);
    // With two pictures a press sets no pressed state, and the green hover picture stays drawn.
    Mouse(two, wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_FALSE(two->pressed);
    EXPECT_EQ(Shown(two), *wxGREEN);
}

TEST_F(ButtonTest, ToggledSetIsDrawnOnlyWhileTheOwnerSetsIt) {
    // The six-picture form takes built-in image data.
    static const char* const blue_xpm[] = {"2 2 1 1", "a c #0000FF", "aa", "aa"};
    static const char* const yellow_xpm[] = {"2 2 1 1", "a c #FFFF00", "aa", "aa"};
    // The first three pictures are blue and the last three yellow; the toggled flag switches
    // drawing to the second set.
    GButton* b = new GButton(panel, 1, wxPoint(0, 0), blue_xpm, blue_xpm, blue_xpm, yellow_xpm,
                             yellow_xpm, yellow_xpm);
    // A 2×2 shot matches the pictures' size, so pixel (0, 0) is always drawn over.
    wxBitmap shot(2, 2);
    auto shown = [&] {
        wxMemoryDC dc(shot);
        b->Draw(dc);
        dc.SelectObject(wxNullBitmap);
        return PixelOf(shot, 0, 0);
    };
    EXPECT_EQ(shown(), *wxBLUE);
    b->toggled = true;
    EXPECT_EQ(shown(), *wxYELLOW);
    Mouse(b, wxEVT_LEFT_UP, 1, 1);  // the button never changes the flag itself
    EXPECT_TRUE(b->toggled);
}

// A right release is passed on to the parent and never turns into a GButtonEvent.
TEST_F(ButtonTest, RightReleaseReachesTheParent) {
    GButton* b = new GButton(panel, 1, wxPoint(0, 0), normal);
    Recorder<wxMouseEvent> rightUps(panel, wxEVT_RIGHT_UP);
    Recorder<GButtonEvent> sent(panel, wxEVT_GBUTTON);
    Mouse(b, wxEVT_RIGHT_UP, 3, 4);
    EXPECT_EQ(rightUps.Count(), 1u);
    EXPECT_EQ(sent.Count(), 0u);
}

TEST_F(ButtonTest, MissingPictureFileGivesAnEmptyButtonThatStillWorks) {
    // A picture file that does not load leaves a 0×0 button, yet a left release on it still sends
    // its event.
    GButton* b = new GButton(panel, 7, wxPoint(0, 0), wxString("/nonexistent/button.bmp"));
    Recorder<GButtonEvent> sent(panel, wxEVT_GBUTTON);
    EXPECT_EQ(b->GetSize(), wxSize(0, 0));
    b->Update();  // painting an empty picture draws nothing and asserts nothing
    Mouse(b, wxEVT_LEFT_UP, 0, 0);
    EXPECT_EQ(sent.Count(), 1u);
}

class ImageTest : public ControlTest {};

// Without a picture the image is 100×100, and loading a 150×40 file keeps that size while the
// loaded picture becomes red.
TEST_F(ImageTest, WithoutPictureItIs100SquareAndKeepsItsSizeAfterALoad) {
    GImage* image = new GImage(panel, 1, wxPoint(0, 0));
    EXPECT_FALSE(image->hasImage);
    EXPECT_EQ(image->GetSize(), wxSize(100, 100));

    const wxString path = wxFileName::CreateTempFileName("kvimg") + ".bmp";
    ASSERT_TRUE(Picture(150, 40, *wxRED).SaveFile(path, wxBITMAP_TYPE_BMP));
    EXPECT_TRUE(image->SetImageFile(path));
    EXPECT_TRUE(image->hasImage);
    EXPECT_EQ(image->GetSize(), wxSize(100, 100));
    EXPECT_EQ(PixelOf(image->GetPicture(), 1, 1), *wxRED);
    wxRemoveFile(path);
}

// A file that is not a picture and a path that does not exist both return false, and the green
// picture from the constructor stays loaded.
TEST_F(ImageTest, FileThatDoesNotLoadKeepsTheOldPicture) {
    GImage* image = new GImage(panel, 1, wxPoint(0, 0), Picture(20, 10, *wxGREEN));
    EXPECT_EQ(image->GetSize(), wxSize(20, 10));

    const wxString broken = wxFileName::CreateTempFileName("kvbroken");
    wxFile(broken, wxFile::write).Write("not a picture");
    EXPECT_FALSE(image->SetImageFile(broken));
    EXPECT_FALSE(image->SetImageFile("/nonexistent/picture.bmp"));
    EXPECT_TRUE(image->hasImage);
    EXPECT_TRUE(image->GetPicture().IsOk());
    EXPECT_EQ(PixelOf(image->GetPicture(), 1, 1), *wxGREEN);
    wxRemoveFile(broken);
}

}  // namespace
