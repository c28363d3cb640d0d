// The program's windows as the window manager stacks them on a desktop, read
// from the X server once they are on the screen: a box or dialog lies above
// the window it belongs to, and minimising one tool window minimises only it.

#include "GuiTestApp.h"

#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "dialogs/NotesDialog.h"
#include "dialogs/PianoDialog.h"
#include "dialogs/StatusDialog.h"
#include "playback/gui/DebugDialog.h"
#include "playback/gui/SequencerDialog.h"
#include "widgets/ModalService.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "tests/support/XWindowFacts.h"

namespace {

using namespace x_window_facts;
using GuiTest::Frame;
using GuiTest::TheProgram;

// Every test needs the window manager; the test services start one.
class WindowStacking : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Connected());
        if (!x.WindowManagerRuns())
            GTEST_SKIP() << "stacking needs a window manager (the test services run one)";
        GuiTest::RemoveSplash();  // the version notes stay
        ASSERT_TRUE(OnScreen(Frame()));
    }

    // Whether the window manager has put `window` on the screen.
    bool OnScreen(const wxWindow& window, int ms = 5000) {
        return PumpUntil([&] { return XidOf(window) && x.Viewable(XidOf(window)); }, ms);
    }

    // Runs `show` (a real modal box or dialog) and, while it is open, looks at
    // the one window that belongs to `owner`; the box is then ended.
    // Returns what `look` said, false when no such window came up.
    bool WhileOpen(const std::function<void()>& show, Window owner,
                   const std::function<void(Window box)>& look) {
        const ModalService::Answerer previous = ModalService::GetAnswerer();
        ModalService::SetAnswerer(nullptr);
        bool seen = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (ModalService::OpenBoxes() == 0 || ModalService::Ending()) return;
            for (Window box : x.TransientsOf(owner))
                if (x.Viewable(box)) {
                    GuiTest::Pump(200);  // the window manager's stacking settles
                    look(box);
                    seen = true;
                    break;
                }
            if (seen || std::chrono::steady_clock::now() > deadline)
                ModalService::EndOpenBoxes();
        });
        watch.Start(50);
        show();
        watch.Stop();
        ModalService::StopEnding();
        ModalService::SetAnswerer(previous);
        return seen;
    }

    XFacts x;
};

// A file dialog or box of the main window comes up above every window of the
// program, the windows without a parent (the version notes, the debug
// window) too: those were kept above all the program's windows and hid it.
TEST_F(WindowStacking, TheMainWindowsDialogsComeAboveTheWindowsWithoutAParent) {
    Program& program = TheProgram();
    ASSERT_NE(program.notesDialog, nullptr) << "the first start shows the version notes";
    ASSERT_TRUE(OnScreen(*program.notesDialog));
    program.ShowDebugDialog();
    ASSERT_NE(program.debugDialog, nullptr);
    ASSERT_TRUE(OnScreen(*program.debugDialog));
    const Window main = XidOf(Frame());
    const Window notes = XidOf(*program.notesDialog);
    const Window debug = XidOf(*program.debugDialog);

    const struct {
        const char* name;
        std::function<void()> show;
    } cases[] = {
        {"file dialog",
         [&] {
             ModalService::ShowFileDialog(&program.panel, "Load Tracks", GuiTest::WorkingFolder(),
                                          "", "Korvadin Data (*.kvd)|*.kvd",
                                          wxFD_OPEN | wxFD_FILE_MUST_EXIST);
         }},
        {"box", [&] { program.mainWindowMessages.Show("Message", "Please select an audio device", 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool seen = WhileOpen(c.show, main, [&](Window box) {
            EXPECT_TRUE(x.IsOver(box, main));
            EXPECT_TRUE(x.IsOver(box, debug)) << "it opened behind the debug window";
            EXPECT_TRUE(x.IsOver(box, notes)) << "it opened behind the version notes";
        });
        EXPECT_TRUE(seen) << "no dialog of the main window came on the screen";
    }
}

// Minimising one tool window leaves the main window and the others on the
// screen: a dialog that belongs to the main window was minimised with it and
// all its other dialogs.
TEST_F(WindowStacking, MinimisingAToolWindowMinimisesOnlyIt) {
    Program& program = TheProgram();
    program.ShowDebugDialog();
    const struct {
        const char* name;
        std::function<wxTopLevelWindow*()> open;
    } cases[] = {
        {"sequencer",
         [&] {
             program.ShowSequencerDialog();
             return program.sequencerDialog;
         }},
        {"status",
         [&] {
             program.ShowStatusLog();
             return program.statusDialog;
         }},
        {"piano",
         [&] {
             program.ShowPianoDialog();
             return program.pianoDialog;
         }},
        {"debug",
         [&] {
             program.ShowDebugDialog();
             return program.debugDialog;
         }},
    };
    const Window main = XidOf(Frame());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxTopLevelWindow* tool = c.open();
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(OnScreen(*tool));
        const Window toolWindow = XidOf(*tool);
        x.Iconify(toolWindow);
        EXPECT_TRUE(PumpUntil([&] { return x.Hidden(toolWindow); }, 3000)) << "not minimised";
        GuiTest::Pump(200);
        EXPECT_TRUE(x.Viewable(main) && !x.Hidden(main)) << "the main window went with it";
        if (tool != program.debugDialog) {
            EXPECT_TRUE(x.Viewable(XidOf(*program.debugDialog))) << "the debug window went with it";
        }
        // Back on the screen for the next one, as its menu item brings it.
        tool->Iconize(false);
        tool->Hide();
        GuiTest::Pump(100);
    }
}

}  // namespace
