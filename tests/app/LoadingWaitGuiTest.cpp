// A long sample load on the GUI thread leaves its window to the user: a close
// request that comes while the file converts reaches the window and ends the
// load.

#include <gtest/gtest.h>

#include <unistd.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <atomic>
#include <thread>

#include "GuiTestApp.h"
#include "SoundFiles.h"
#include "app/LoadingWait.h"
#include "playback/SamplePlayer.h"

#include "ProgramWindows.h"

namespace {

TEST(LoadingWait, ACloseRequestDuringALongLoadClosesTheWindowAndEndsTheLoad) {
    GuiTest::ClearStartWindows();
    TempFolder folder;
    // 1.2 M frames at 1000 Hz: 5.8e7 values at 48 kHz, many seconds of work.
    const std::string path = folder / "long.wav";
    ASSERT_TRUE(WriteWave(path, 1000, 1, SineFrames(1200000, 1, 40.0)));

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Loading a long sample");
    bool closeRequested = false;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent&) {
        closeRequested = true;
        frame->Destroy();
    });
    frame->Show();
    GuiTest::Pump(300);
    const Window window = program_windows::WaitForWindowOf(::getpid(), "Loading a long sample",
                                                           std::chrono::seconds(5));
    ASSERT_NE(window, 0u);
    wxWindow* mainWindow = wxTheApp->GetTopWindow();
    wxTheApp->SetTopWindow(frame);

    SamplePlayer bank(nullptr, 48000);
    std::atomic<int> turns{0};
    std::thread closer;
    bank.SetLoadWait([&] {
        // The user clicks the close box once the load is under way.
        if (turns.fetch_add(1) == 0)
            closer = std::thread([window] { program_windows::SendDeleteWindow(window); });
        return TurnEventLoopWhileLoading();
    });
    const int index = bank.Load(path, -1);
    if (closer.joinable()) closer.join();
    wxTheApp->SetTopWindow(mainWindow);
    if (!closeRequested) frame->Destroy();
    GuiTest::Pump(100);

    EXPECT_GT(turns.load(), 0);
    EXPECT_TRUE(closeRequested) << "the close box was not heard during the load";
    EXPECT_EQ(index, -1);
    EXPECT_EQ(bank.SampleCount(), 0);
}

}  // namespace
