// On a desktop with a window manager, the windows that open in the middle of
// the screen do so: their frames, as the X server has them once mapped, are
// centred, not stacked at the top-left corner where the manager puts a window
// that asks for no place.

#include "GuiTestApp.h"

#include "app/MainFrame.h"
#include "app/Program.h"
#include "dialogs/AudioDialog.h"
#include "dialogs/JoystickDialog.h"
#include "dialogs/MidiDialog.h"
#include "dialogs/MidiMonitor.h"
#include "dialogs/NotesDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/PianoDialog.h"
#include "dialogs/StatusDialog.h"
#include "dialogs/WizardDlg.h"
#include "net/AboutDialog.h"
#include "playback/gui/SequencerDialog.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

// The whole screen, window manager's frames and all, for a person to look at.
void SaveScreenShot(const std::string& name) {
    std::string file = std::string(KORVADIN_SCREENSHOT_DIR) + "/centred-" + name + ".png";
    for (char& c : file)
        if (c == ' ') c = '-';
    EXPECT_EQ(std::system(("import -window root '" + file + "'").c_str()), 0);
}

TEST(CentredWindows, EachOpensCentredOnTheScreenAndAgainAfterBeingClosed) {
    Program& program = GuiTest::TheProgram();
    GuiTest::RemoveSplash();  // it would lie over them in the screenshots
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<wxWindow*()> window;
    };
    const Case cases[] = {
        // The first start shows them (no data file in the test's folder).
        {"version notes", [] {}, [&] { return program.notesDialog; }},
        {"status log", [&] { program.ShowStatusLog(); }, [&] { return program.statusDialog; }},
        {"MIDI monitor", [&] { program.ShowMidiMonitor(); }, [&] { return program.midiMonitor; }},
        {"piano", [&] { program.ShowPianoDialog(); }, [&] { return program.pianoDialog; }},
        {"about", [&] { program.ShowAboutDialog(); }, [&] { return program.aboutDialog; }},
        // Its first opening is a modal run, which the tests answer.
        {"wizard",
         [&] {
             program.ShowWizardDialog();
             program.ShowWizardDialog();
         },
         [&] { return program.wizardDialog; }},
        {"options", [&] { program.ShowOptionsDialog(); }, [&] { return program.optionsDialog; }},
        {"audio devices", [&] { program.ShowAudioDialog(); }, [&] { return program.audioDialog; }},
        {"MIDI devices", [&] { program.ShowMidiDialog(); }, [&] { return program.midiDialog; }},
        {"game devices", [&] { program.ShowJoystickDialog(); },
         [&] { return program.joystickDialog; }},
        {"sequencer", [&] { program.ShowSequencerDialog(); },
         [&] { return program.sequencerDialog; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        wxWindow* window = c.window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsShown());
        EXPECT_TRUE(GuiTest::IsCentredOnScreen(*window));
        SaveScreenShot(c.name);
        // Closed and opened again, it comes back where it was (the notes
        // are not opened again).
        window->Hide();
        GuiTest::Pump(100);
        if (window == program.notesDialog) continue;
        c.open();
        EXPECT_TRUE(GuiTest::IsCentredOnScreen(*window));
        window->Hide();
        GuiTest::Pump(100);
    }
}

}  // namespace
