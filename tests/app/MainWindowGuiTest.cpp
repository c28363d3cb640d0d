#include "GuiTestApp.h"

#include "app/AppPictures.h"
#include "app/EngineWindow.h"
#include "app/GuiEngineOutlet.h"
#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "tracks/TrackPanel.h"
#include "app/Builders.h"
#include "devices/MidiDevices.h"
#include "dialogs/AudioDialog.h"
#include "dialogs/JoystickDialog.h"
#include "dialogs/MenuPanel.h"
#include "dialogs/MidiDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/PianoDialog.h"
#include "dialogs/WizardDlg.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "net/AboutDialog.h"
#include "playback/gui/DebugDialog.h"
#include "playback/gui/SequencerDialog.h"
#include "playback/player/KvmPlayerDialog.h"
#include "widgets/GScrollBar.h"
#include "widgets/ModalService.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/splash.h>

namespace {

using GuiTest::App;
using GuiTest::Panel;
using GuiTest::TheProgram;

wxSplashScreen* FindSplash() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* splash = dynamic_cast<wxSplashScreen*>(window)) return splash;
    return nullptr;
}

TEST(MainWindow, OpensWithTitleAndSizeOfAStartWithoutDataFile) {
    MainFrame* frame = App().mainFrame;
    ASSERT_NE(frame, nullptr);
    GuiTest::Pump(300);

    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Korvadin 0.521");
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetSize(), wxSize(800, 580));
    EXPECT_EQ(frame->GetMinSize(), wxSize(100, 30));
    EXPECT_EQ(App().GetTopWindow(), frame);
    EXPECT_EQ(App().version, "0.521");
    // A missing data file is not worth a message.
    EXPECT_TRUE(GuiTest::ModalRequests().empty());
}

TEST(MainWindow, PanelRowsEngineAndStoresAreBuiltAndTheEngineIsReady) {
    MainPanel& panel = Panel();
    Program& program = TheProgram();
    GuiTest::Pump(200);

    EXPECT_EQ(panel.GetName(), "mainPanel");
    EXPECT_EQ(program.version, "0.521");
    EXPECT_EQ(panel.GetSize(), GuiTest::Frame().GetClientSize());

    struct Row {
        wxWindow* window;
        const char* name;
        int height;  // 0: takes what the others leave
    };
    const Row rows[] = {{panel.menuPanel, "manuPanel", 25},
                        {panel.trackPanel, "trackPanel", 0},
                        {panel.scrollBar, "scrollbar", 15}};
    int y = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.window, nullptr);
        EXPECT_EQ(row.window->GetName(), row.name);
        EXPECT_EQ(row.window->GetPosition().y, y);
        EXPECT_EQ(row.window->GetSize().x, panel.GetClientSize().x);
        if (row.height) {
            EXPECT_EQ(row.window->GetSize().y, row.height);
        }
        y += row.window->GetSize().y;
    }
    EXPECT_EQ(y, panel.GetClientSize().y);
    EXPECT_EQ(panel.scrollBar->GetId(), MainPanel::SCROLL_BAR_ID);

    ASSERT_NE(program.process, nullptr);
    EXPECT_EQ(program.process->GetName(), "panel");
    EXPECT_FALSE(program.process->IsShown());

    ASSERT_NE(program.trackStore, nullptr);
    EXPECT_EQ(Process::trackStore, program.trackStore);
    ASSERT_NE(program.midiDevices, nullptr);
    EXPECT_EQ(Process::midiOutput, static_cast<MidiOutput*>(program.midiDevices));
    EXPECT_TRUE(Process::ready);
    EXPECT_EQ(program.kitFolder, "./Kits");

    // The options a missing data file leaves: every MIDI channel listens.
    EXPECT_TRUE(program.trackStore->meters);
    EXPECT_EQ(program.trackStore->mouseSensitivity, 10);
    for (int channel = 1; channel <= 16; ++channel)
        EXPECT_TRUE(program.trackStore->midiInputChannels[channel]) << "channel " << channel;
}

TEST(MainWindow, FirstStartShowsTheSplashCentredAndItClosesItself) {
    wxSplashScreen* splash = FindSplash();
    ASSERT_NE(splash, nullptr) << "no data file: the splash is due";
    EXPECT_EQ(App().showSplash, 1);
    EXPECT_EQ(splash->GetSplashWindow()->GetBitmap().GetSize(), wxSize(536, 222));
    EXPECT_TRUE(GuiTest::IsCentredOnScreen(*splash));

    GuiTest::Pump(MyApp::SPLASH_MS + 2000, [] { return FindSplash() == nullptr; });
    EXPECT_EQ(FindSplash(), nullptr);
    EXPECT_TRUE(GuiTest::Frame().IsShown());
}

// Leaves the pictures for a person to look at: the first screen with the
// splash, and the main window alone once the splash is gone.
TEST(MainWindow, ScreenshotsOfTheStartAreSaved) {
    GuiTest::Pump(600);
    const std::string folder = KORVADIN_SCREENSHOT_DIR;
    const std::string start = folder + "/korvadin-start-screen.png";
    const std::string window = folder + "/korvadin-main-window.png";
    std::remove(start.c_str());
    std::remove(window.c_str());
    ASSERT_EQ(std::system(("import -window root '" + start + "'").c_str()), 0);

    GuiTest::Pump(MyApp::SPLASH_MS + 2000, [] { return FindSplash() == nullptr; });
    GuiTest::Pump(300);
    const wxRect rect = GuiTest::Frame().GetScreenRect();
    const std::string crop = std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" +
                             std::to_string(rect.x) + "+" + std::to_string(rect.y);
    ASSERT_EQ(std::system(("import -window root -crop " + crop + " '" + window + "'").c_str()), 0);
    EXPECT_TRUE(wxFileExists(start));
    EXPECT_TRUE(wxFileExists(window));
}

// The About window's logo: the program's name is drawn whole, whatever the
// desktop's font, so the logo's right edge keeps its background.
TEST(MainWindow, LogoShowsTheWholeName) {
    const wxImage logo = AppPictures::Logo().ConvertToImage();
    ASSERT_EQ(logo.GetWidth(), AppPictures::LOGO_WIDTH);
    const unsigned char r = logo.GetRed(0, 0), g = logo.GetGreen(0, 0), b = logo.GetBlue(0, 0);
    for (int x = logo.GetWidth() - 3; x < logo.GetWidth(); ++x)
        for (int y = 0; y < logo.GetHeight(); ++y) {
            SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
            ASSERT_EQ(logo.GetRed(x, y), r);
            ASSERT_EQ(logo.GetGreen(x, y), g);
            ASSERT_EQ(logo.GetBlue(x, y), b);
        }
    logo.SaveFile(std::string(KORVADIN_SCREENSHOT_DIR) + "/korvadin-logo.png", wxBITMAP_TYPE_PNG);
}

// The MIDI layer's boxes come up through the panel: a device that fails is
// an "Error" kept on top, a failed listing a "Message".
TEST(MainWindow, MidiLayerFailuresAreShownWithTheirCaptionAndErrorsStayOnTop) {
    if (wxFileExists("/dev/snd/seq"))
        GTEST_SKIP() << "the ALSA sequencer opens here, so nothing fails";
    // A main window of its own, whose MIDI layer talks to a sequencer that
    // is not there; it goes, and the program's own panel takes the engine
    // back, however the test ends.
    struct OwnWindow {
        OwnWindow() {
            ::setenv("KORVADIN_MIDI_API", "alsa", 1);
            frame = new MainFrame(nullptr, "Korvadin", "0.521", GuiTest::ProgramParts());
        }
        ~OwnWindow() {
            frame->Destroy();
            GuiTest::Pump(500);
            ::unsetenv("KORVADIN_MIDI_API");
            GuiTest::GiveEngineBackToProgram();
        }
        MainFrame* frame;
    } own;
    MidiDevices& midi = *own.frame->program->midiDevices;

    struct Case {
        const char* name;
        std::function<void()> act;
        const char* caption;
        bool onTop;
    };
    const Case cases[] = {
        {"an input that cannot be opened", [&midi] { midi.SetInputs({"Drum Module"}); }, "Error",
         true},
        {"an output that cannot be opened", [&midi] { midi.SetOutputs({"Synth"}); }, "Error", true},
        {"the input list cannot be read", [&midi] { midi.GetInputDeviceNames(); }, "Message",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = GuiTest::ModalRequests().size();
        c.act();
        ASSERT_EQ(GuiTest::ModalRequests().size(), before + 1);
        const ModalRequest& box = GuiTest::ModalRequests().back();
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_FALSE(box.message.empty());
        EXPECT_TRUE(box.style & wxOK);
        EXPECT_TRUE(box.style & wxCENTRE);
        EXPECT_EQ((box.style & wxSTAY_ON_TOP) != 0, c.onTop);
    }
}

// The frame keeps where it is and how big for the data file.
TEST(MainWindow, MovingAndResizingAreKeptForTheDataFile) {
    MainFrame& frame = GuiTest::Frame();
    const wxRect before = frame.GetRect();
    struct Case {
        wxPoint position;
        wxSize size;
    };
    const Case cases[] = {{{37, 41}, {700, 500}}, {{120, 8}, {820, 600}}};
    for (const Case& c : cases) {
        frame.SetSize(wxRect(c.position, c.size));
        GuiTest::Pump(
            1000, [&frame, &c] { return frame.position == c.position && frame.size == c.size; });
        EXPECT_EQ(frame.position, c.position);
        EXPECT_EQ(frame.size, c.size);
    }
    frame.SetSize(before);
    GuiTest::Pump(300);
}

// Full screen and back: asking twice does what asking once does.
TEST(MainWindow, FullScreenAndWindowModeEachTakeEffectOnce) {
    MainPanel& panel = Panel();
    MainFrame& frame = GuiTest::Frame();
    struct Step {
        void (MainPanel::*mode)();
        bool fullScreen;
    };
    const Step steps[] = {{&MainPanel::SetWindowMode, false},
                          {&MainPanel::SetFullScreen, true},
                          {&MainPanel::SetFullScreen, true},
                          {&MainPanel::SetWindowMode, false},
                          {&MainPanel::SetWindowMode, false}};
    for (const Step& step : steps) {
        (panel.*step.mode)();
        GuiTest::Pump(100);
        EXPECT_EQ(frame.IsFullScreen(), step.fullScreen);
        EXPECT_TRUE(frame.IsShown());
    }
}

// A dialog as the program keeps it: read it, or forget it once destroyed.
struct DialogField {
    std::function<wxWindow*(Program&)> get;
    std::function<void(Program&)> clear;
};

template <class Window>
DialogField FieldOf(Window* Program::*member) {
    return {[member](Program& program) -> wxWindow* { return program.*member; },
            [member](Program& program) { program.*member = nullptr; }};
}

// Makes the program's own builder of a dialog count the dialogs it builds.
template <class Builder>
std::function<void(Builders&, int& built)> Counting(Builder Builders::*builder) {
    return [builder](Builders& builders, int& built) {
        GuiTest::CountBuilds(builders.*builder, [&built] { ++built; });
    };
}

// Each dialog is built on first use only; later uses show the same one.
TEST(MainWindow, EachDialogOpenerBuildsItsDialogOnceAndShowsIt) {
    Program& program = TheProgram();
    const Builders saved = program.builders;
    struct Opener {
        const char* name;
        void (Program::*open)();
        // Makes the program's builder of the dialog count what it builds.
        std::function<void(Builders&, int& built)> install;
        // Where the program keeps the dialog.
        DialogField field;
        // The set-up wizard's first opening is a modal run (through the modal
        // service, which the tests answer), not a show.
        bool modalFirst = false;
    };
    // The program's own dialogs, each given what it needs by the program.
    const Opener openers[] = {
        {"audio", &Program::ShowAudioDialog, Counting(&Builders::audioDialog),
         FieldOf(&Program::audioDialog)},
        {"MIDI", &Program::ShowMidiDialog, Counting(&Builders::midiDialog),
         FieldOf(&Program::midiDialog)},
        {"game devices", &Program::ShowJoystickDialog, Counting(&Builders::joystickDialog),
         FieldOf(&Program::joystickDialog)},
        {"options", &Program::ShowOptionsDialog, Counting(&Builders::optionsDialog),
         FieldOf(&Program::optionsDialog)},
        {"wizard", &Program::ShowWizardDialog, Counting(&Builders::wizardDialog),
         FieldOf(&Program::wizardDialog), true},
        {"about", &Program::ShowAboutDialog, Counting(&Builders::aboutDialog),
         FieldOf(&Program::aboutDialog)},
        {"debug", &Program::ShowDebugDialog, Counting(&Builders::debugDialog),
         FieldOf(&Program::debugDialog)},
        {"piano", &Program::ShowPianoDialog, Counting(&Builders::pianoDialog),
         FieldOf(&Program::pianoDialog)},
        {"sequencer", &Program::ShowSequencerDialog, Counting(&Builders::sequencerDialog),
         FieldOf(&Program::sequencerDialog)},
        {"media player", &Program::ShowPlayerDialog, Counting(&Builders::playerDialog),
         FieldOf(&Program::playerDialog)},
    };
    for (const Opener& o : openers) {
        SCOPED_TRACE(o.name);
        int built = 0;
        o.install(program.builders, built);
        const size_t asked = GuiTest::ModalRequests().size();
        (program.*o.open)();
        wxWindow* first = o.field.get(program);
        ASSERT_NE(first, nullptr);
        if (o.modalFirst) {
            ASSERT_EQ(GuiTest::ModalRequests().size(), asked + 1);
            EXPECT_EQ(GuiTest::ModalRequests().back().kind, ModalRequest::Kind::Window);
            EXPECT_EQ(GuiTest::ModalRequests().back().window, first);
        } else {
            EXPECT_EQ(GuiTest::ModalRequests().size(), asked);
            EXPECT_TRUE(first->IsShown());
        }
        first->Hide();  // the user closes it: hidden, never destroyed
        (program.*o.open)();
        EXPECT_EQ(o.field.get(program), first);
        EXPECT_TRUE(first->IsShown());
        EXPECT_EQ(built, 1);
        first->Destroy();
        o.field.clear(program);
    }
    program.builders = saved;
}

}  // namespace
