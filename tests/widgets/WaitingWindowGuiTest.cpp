// The small waiting windows under a window manager: shown with their text
// drawn before the call returns (the work after it holds the event loop),
// centred where they belong, without a warning from GTK.

#include "GuiTestSupport.h"
#include "tests/support/DrawnAlready.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/TextInBody.h"
#include "widgets/WaitingWindow.h"

#include <wx/dialog.h>
#include <wx/display.h>

namespace {

struct WaitingCase {
    const char* name;
    WaitingWindowLook look;
    bool withParent;  // over the test's main window, else without a parent
};

void PrintTo(const WaitingCase& c, std::ostream* out) {
    *out << c.name;
}

WaitingWindowLook Look(const char* title, const char* text, long style, wxSize body,
                       wxPoint textAt = wxDefaultPosition, bool onScreen = false) {
    WaitingWindowLook look;
    look.title = title;
    look.text = text;
    look.style = style;
    look.body = body;
    look.textAt = textAt;
    look.onScreen = onScreen;
    return look;
}

// The three the program shows, as their callers build them.
const WaitingCase CASES[] = {
    {"LoadingOverTheMainWindow",
     Look("Loading Tracks . . .", "Loading Tracks . . .", wxCAPTION, wxSize(125, 25)), true},
    {"PreLoadingOnTheScreen",
     Look("Pre-Loading Windows . . .", "Pre-Loading Windows . . .", wxCAPTION, wxSize(150, 25),
          wxDefaultPosition, true),
     false},
    {"ClosingWithoutAFrame",
     Look("", "Closing Devices . . .", wxNO_BORDER, wxSize(125, 60), wxPoint(10, 20)), true},
};

class WaitingWindowTest : public ControlTest, public ::testing::WithParamInterface<WaitingCase> {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The main window is up, as a drummer's is when a kit loads.
        window_on_x::SettleWindowEvents(300);
    }
    void TearDown() override {
        if (waiting) waiting->Destroy();
        ControlTest::TearDown();
    }

    wxDialog* Show() {
        const WaitingCase& c = GetParam();
        waiting = ShowWaitingWindow(c.withParent ? panel : nullptr, c.look);
        return waiting;
    }

    wxDialog* waiting = nullptr;
};

// The work that follows holds the loop: what the window shows when the call
// returns is all a drummer sees until the work is done. A window that was
// only shown was an empty frame, its title cut to "...", and the small ones
// made GTK print "gtk_window_resize: assertion 'height > 0' failed".
TEST_P(WaitingWindowTest, IsDrawnWithItsTextBeforeTheCallReturns) {
    // GTK's complaint came when the window manager told the window its
    // frame, after the show: the capture lasts until the window is settled.
    StderrCapture stderrCapture;
    wxDialog* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(DrawnAlready(*window));
    const std::string written = stderrCapture.Text();
    ExpectTextInBody(*window, GetParam().look.text);
    EXPECT_EQ(window->GetTitle(), GetParam().look.title);
    EXPECT_EQ(written.find("Gtk-"), std::string::npos) << written;
    EXPECT_EQ(written.find("GLib-"), std::string::npos) << written;
}

// Centred on the screen, or over the main window it belongs to, as the
// window manager puts the whole window, frame and all.
TEST_P(WaitingWindowTest, IsCentredWhereItBelongs) {
    wxDialog* window = Show();
    ASSERT_NE(window, nullptr);
    const wxRect target = GetParam().look.onScreen ? wxDisplay(0u).GetGeometry()
                                                   : window_on_x::BodyOnScreen(*frame);
    const wxRect placed = window_on_x::FrameOnScreen(*window);
    const wxPoint want(target.x + target.width / 2, target.y + target.height / 2);
    const wxPoint got(placed.x + placed.width / 2, placed.y + placed.height / 2);
    EXPECT_NEAR(got.x, want.x, 2) << "window at " << placed.x << ", " << placed.y;
    EXPECT_NEAR(got.y, want.y, 2) << "window at " << placed.x << ", " << placed.y;
}

// At start-up a waiting window is the first window the program maps: the
// window manager then tells wx its frame only after the show, and a window
// made at the size its title bar alone takes had a body of no height, which
// GTK refused with "gtk_window_resize: assertion 'height > 0' failed".
TEST(WaitingWindowFirst, ShownBeforeAnyOtherWindowMakesGtkSayNothing) {
    StderrCapture stderrCapture;
    for (const WaitingCase& c : CASES) {
        SCOPED_TRACE(c.name);
        wxDialog* window = ShowWaitingWindow(nullptr, c.look);
        window_on_x::SettleWindowEvents(300);
        window->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    window_on_x::SettleWindowEvents(100);
    const std::string written = stderrCapture.Text();
    EXPECT_EQ(written.find("Gtk-"), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(ProgramWindows, WaitingWindowTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<WaitingCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
