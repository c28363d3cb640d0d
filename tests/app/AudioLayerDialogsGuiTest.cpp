#include "GuiTestApp.h"
#include "tests/dialogs/WindowShot.h"
#include "tests/support/TextInBody.h"

#include "app/AudioLayerDialogs.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "devices/AudioDevices.h"
#include "widgets/ModalService.h"

#include <gtest/gtest.h>
#include <wx/toplevel.h>

namespace {

const char* const DETECTION_TITLE = "Detecting Threshold, do not play . . .";

std::vector<wxTopLevelWindow*> DetectionWindows() {
    std::vector<wxTopLevelWindow*> found;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        if (top && top->GetTitle() == DETECTION_TITLE && !top->IsBeingDeleted())
            found.push_back(top);
    }
    return found;
}

// The noise floors are measured while the pads lie still: a small window
// of its own, on top and in the middle of the screen, says so until the
// audio thread reports the end.
TEST(AudioLayerDialogs, DetectionWindowIsCentredOnTheScreenOnTopAndClosesAtTheEnd) {
    AudioLayerDialogs dialogs;
    dialogs.ShowDetectionWindow(DETECTION_TITLE);
    dialogs.ShowDetectionWindow(DETECTION_TITLE);  // a second open keeps the one window
    GuiTest::Pump(200);

    const std::vector<wxTopLevelWindow*> windows = DetectionWindows();
    ASSERT_EQ(windows.size(), 1u);
    wxTopLevelWindow* window = windows.front();
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetParent(), nullptr);
    // 300 x 25 is its body, below the window manager's title bar, widened
    // where the title bar needs more to show the whole title.
    EXPECT_GE(window->GetClientSize().x, 300);
    EXPECT_GE(window->GetClientSize().y, 25);
    EXPECT_TRUE(window->HasFlag(wxCAPTION));
    EXPECT_TRUE(window->HasFlag(wxSTAY_ON_TOP));
    EXPECT_TRUE(GuiTest::IsCentredOnScreen(*window));
    EXPECT_TRUE(dialogs.IsDetectionWindowShown());
    // The warning stands in the window's body too: where no title bar is
    // drawn the window was a blank bar.
    ExpectTextInBody(*window, DETECTION_TITLE);
    window->Raise();
    GuiTest::Pump(200);
    EXPECT_TRUE(SaveWindowShot(*window, "threshold-detection.png"));

    ASSERT_FALSE(AudioDevices::detection.Running());
    dialogs.DetectionEnded();
    EXPECT_TRUE(dialogs.IsDetectionWindowShown()) << "closed only on the GUI thread's next turn";
    GuiTest::Pump(10000, [&dialogs] { return !dialogs.IsDetectionWindowShown(); });
    EXPECT_FALSE(dialogs.IsDetectionWindowShown());
    GuiTest::Pump(200);
    EXPECT_TRUE(DetectionWindows().empty());
}

// The audio layer's errors go through the program's message service, over
// the main window.
TEST(AudioLayerDialogs, DeviceErrorsAreBoxesCaptionedErrorOnTop) {
    const size_t before = GuiTest::ModalRequests().size();
    AudioDevices::ShowError(
        GuiTest::TheProgram().mainWindowMessages,
        "An error occured opening the audio stream, Error: -9996 - Invalid device");
    ASSERT_EQ(GuiTest::ModalRequests().size(), before + 1);
    const ModalRequest& box = GuiTest::ModalRequests().back();
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.message,
              "An error occured opening the audio stream, Error: -9996 - Invalid device");
    EXPECT_TRUE(box.style & wxOK);
    EXPECT_TRUE(box.style & wxSTAY_ON_TOP);
    EXPECT_EQ(box.parent, &GuiTest::Panel());
}

}  // namespace
