// The controller track's settings window on a live store that the engine
// works on: each control writes its field at once, a learn takes the next
// control change, key or wheel sent through Process::Send, the limits and
// reverse shape the next value the engine sends, OK, Cancel and the close
// box, and the faults around learning and limits.

#include "OwnLooks.h"
#include "TextFits.h"
#include "TrackPanelFixture.h"

#include "engine/LearnThread.h"
#include "engine/MidiOutput.h"
#include "tracks/MidiCCDialog.h"
#include "widgets/GButton.h"
#include "widgets/GNumberBox.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>

namespace TracksTest {
namespace {

using Bytes = std::vector<unsigned char>;

// Stands in for the MIDI output the engine sends to. It keeps every message in `sent` in the order
// it was sent, so ControlChanges can compare them.
class RecordingOutput : public MidiOutput {
public:
    void Send(std::vector<unsigned char>& message) override { sent.push_back(message); }
    std::vector<Bytes> sent;
};

// The learn thread's wall clock in whole seconds, moved by the test.
struct LearnClock {
    // Starts at 1000 and SetUp resets it there, so each test begins at the same time. Tests move
    // it forward to run a learn past its time-out without waiting.
    static inline std::atomic<int64_t> seconds{1000};
    static int64_t Now() { return seconds; }
};

// Port and controller of every control change this suite sends from the "Pad" device.
constexpr int PORT = 1;
constexpr int CONTROLLER = 7;
// The input id built from the MIDI base, plus the port times the device step, plus the controller
// number. The learn tests expect it in inputId[0] after learning controller 7 on port 1.
const int LEARNED_ID = INPUT_ID_MIDI + PORT * INPUT_ID_DEVICE_STEP + CONTROLLER;

class MidiCCDialogTest : public TrackPanelTest {
protected:
    // Sets the clock before any learn can start, counts each settings window the panel builds
    // through the hook, and routes engine output into `output`.
    void SetUp() override {
        TrackPanelTest::SetUp();
        LearnClock::seconds = 1000;
        LearnThread::SetClock(&LearnClock::Now);
        // The hook builds the window in place of the panel's own builder. settingsWindowsBuilt
        // then shows whether a second press builds a second window.
        trackPanel->hooks.makeMidiCCDialog = [this](MidiCC& strip) -> TrackSettingsDialog* {
            ++settingsWindowsBuilt;
            return new MidiCCDialog(&strip);
        };
        Process::SetMidiOutput(&output);
    }
    void TearDown() override {
        // Learn threads are stopped before the clock and output are unset, so no thread is left to
        // read a cleared clock or send to a removed output.
        LearnThread::StopAll();
        LearnThread::SetClock(nullptr);
        Process::SetMidiOutput(nullptr);
        TrackPanelTest::TearDown();
    }

    // A MidiCC track and its settings window as its settings button opens it.
    MidiCCDialog& Open() {
        // Tests that added their own track keep it; the others get a fresh controller track here.
        // Strip 1 is that track's strip, matching Track(), which reads tracks[1].
        if (store->trackCount == 0) trackPanel->AddMidiCCTrack();
        TrackStrip* strip = Strip(1);
        Press(strip->settingsButton, TrackStrip::SETTINGS_BUTTON_ID);
        // The settings button leaves its window in strip->settingsDialog. A null or another type
        // means no controller window was built, and the test ends with an exception instead of
        // dereferencing null.
        auto* dialog = dynamic_cast<MidiCCDialog*>(strip->settingsDialog);
        if (!dialog) throw std::runtime_error("the strip built no controller settings window");
        return *dialog;
    }
    TrackRecord& Track() { return store->tracks[1]; }

    static void Press(wxWindow* button, int id) {
        // The event goes straight to the button's handler, so the dialog's reaction has already
        // run when Press returns, without an event loop.
        GButtonEvent pressed(wxEVT_GBUTTON, id);
        pressed.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(pressed);
    }
    // Finds the control by id anywhere in the dialog, including page buttons hidden by the
    // selected page.
    static void Press(MidiCCDialog& dialog, int id) { Press(dialog.FindWindow(id), id); }
    static GNumberBox& Box(MidiCCDialog& dialog, int id) {
        // Assumes the id names a GNumberBox; any other control makes the cast null and the
        // dereference undefined.
        return *dynamic_cast<GNumberBox*>(dialog.FindWindow(id));
    }
    static wxCheckBox& Check(MidiCCDialog& dialog, int id) {
        return *dynamic_cast<wxCheckBox*>(dialog.FindWindow(id));
    }
    // A click on a check box as the window system reports it.
    static void Tick(MidiCCDialog& dialog, int id, bool on) {
        // The box's value is set before the event, and the event's int carries the same state. The
        // handler sees one answer whichever of the two it reads.
        wxCheckBox& box = Check(dialog, id);
        box.SetValue(on);
        wxCommandEvent click(wxEVT_CHECKBOX, id);
        click.SetInt(on ? 1 : 0);
        click.SetEventObject(&box);
        box.GetEventHandler()->ProcessEvent(click);
    }
    static void ChooseDrumType(MidiCCDialog& dialog, int index) {
        // As with Tick, the selection and the event's int agree, so the handler may read either.
        auto& box = *dynamic_cast<wxComboBox*>(dialog.FindWindow(MidiCCDialog::ID_DRUM_TYPE));
        box.SetSelection(index);
        wxCommandEvent chosen(wxEVT_COMBOBOX, MidiCCDialog::ID_DRUM_TYPE);
        chosen.SetInt(index);
        chosen.SetEventObject(&box);
        box.GetEventHandler()->ProcessEvent(chosen);
    }

    // Every message comes from a device named "Pad" on PORT. That name is what a learn stores as
    // device text.
    static void SendMidi(Bytes message) { Process::Send(SIGNAL_MIDI, "Pad", PORT, message); }
    static void SendControlChange(int value) {
        // Status 0xB2 is a control change on MIDI channel 3 (channels counted from 1). A learn of
        // it therefore reads "Midi CC: Channel-3 Note-7".
        SendMidi({0xB2, CONTROLLER, static_cast<unsigned char>(value)});
    }
    // Waits until the learn has handed its result to the window.
    void WaitForLearn(MidiCCDialog& dialog) {
        // Pumps events for up to 3000 while the dialog still learns. The learn thread's result
        // reaches the window only through the event queue.
        Pump(3000, [&dialog] { return !dialog.IsLearning(); });
    }
    static void WaitForLearnThreads() {
        // Polls up to 600 times, 5 ms apart, without pumping events. A result the thread has
        // queued therefore stays unhandled, which the cancel and delete tests rely on.
        for (int i = 0; i < 600 && LearnThread::Running() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Data 2 of the control changes sent to the MIDI outputs.
    std::vector<Bytes> ControlChanges() const {
        // Keeps whole messages whose status high nibble is 0xB, dropping notes and any other
        // message the engine sent.
        std::vector<Bytes> changes;
        for (const Bytes& message : output.sent)
            if ((message[0] & 0xF0) == 0xB0) changes.push_back(message);
        return changes;
    }

    // Lives in the fixture so it outlives every test body; SetUp hands its address to Process.
    RecordingOutput output;
};

TEST_F(MidiCCDialogTest, OpensHiddenAsItsStripsWindowOnTheInputPageAndShowsTheTrack) {
    trackPanel->AddMidiCCTrack();
    // Set before Open, so the window must show values it read from the track when it was built.
    Track().drumType = 3;
    Track().midiNote[0] = 4;
    MidiCCDialog& dialog = Open();
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.GetParent(), Strip(1));
    EXPECT_EQ(dialog.GetTitle(), "Track 1 Settings");
    EXPECT_EQ(dialog.GetClientSize(), wxSize(MidiCCDialog::WIDTH, MidiCCDialog::HEIGHT));
    EXPECT_EQ(dialog.CurrentPage(), "input");
    EXPECT_EQ(dialog.DeviceText(), "no device selected");
    EXPECT_EQ(dialog.ChannelText(), "");
    auto& drumTypes = *dynamic_cast<wxComboBox*>(dialog.FindWindow(MidiCCDialog::ID_DRUM_TYPE));
    // 41 entries, the DrumTypes::COUNT the settings test checks, with the stored drum type 3 as
    // the selection.
    EXPECT_EQ(drumTypes.GetCount(), 41u);
    EXPECT_EQ(drumTypes.GetSelection(), 3);
    EXPECT_EQ(Box(dialog, MidiCCDialog::ID_MIDI_NOTE).GetValue(), "4");
    // inputId is still 0, so no device picture may show.
    for (InputPicture kind : {InputPicture::Midi, InputPicture::GameDevice, InputPicture::Keyboard,
                              InputPicture::Mouse})
        EXPECT_FALSE(dialog.IsPictureShown(kind));

    // Each page button shows its page.
    for (const auto& [id, page] :
         {std::pair<int, const char*>{MidiCCDialog::ID_PAGE_OUTPUT, "output"},
          {MidiCCDialog::ID_PAGE_PEDAL_EVENTS, "pedalEvents"},
          {MidiCCDialog::ID_PAGE_INPUT, "input"}}) {
        Press(dialog, id);
        EXPECT_EQ(dialog.CurrentPage(), page);
        EXPECT_FALSE(dialog.FindWindow(id)->IsShown()) << "the selected look stands in its place";
    }
    // Pressed again, the strip only shows the window it has.
    Press(Strip(1)->settingsButton, TrackStrip::SETTINGS_BUTTON_ID);
    EXPECT_EQ(settingsWindowsBuilt, 1);
}

// In the theme's font the drum-type box cut its names ("Percuss", and
// "Hi-Hat Pedal" looked like "Hi-Hat"): the longest stands whole, inside the
// page, and no number box cuts the numbers of its range.
TEST_F(MidiCCDialogTest, TextsStandWholeInTheThemesFont) {
    trackPanel->AddMidiCCTrack();
    MidiCCDialog& dialog = Open();
    auto& drumTypes = *dynamic_cast<wxComboBox*>(dialog.FindWindow(MidiCCDialog::ID_DRUM_TYPE));
    // The best size is the width the longest name needs in the box's font. The right edge must
    // also stay inside the page's client area.
    EXPECT_LE(drumTypes.GetBestSize().x, drumTypes.GetSize().x) << "a drum-type name is cut";
    EXPECT_LE(drumTypes.GetRect().GetRight(), drumTypes.GetParent()->GetClientSize().x);
    // The returned figure must exceed 7; this suite edits eight distinct number boxes in this
    // window.
    EXPECT_GT(ExpectNumberBoxesHoldTheirRanges(dialog), 7);
}

// With every settings window of a large kit built ahead, a colour or font a
// control carries of its own costs time when any control goes (see
// SharedStyle): the window, its pages, frame, labels and check boxes take
// their looks from the shared sheet. The one drum-type list keeps its own
// font, in which its width is measured.
TEST_F(MidiCCDialogTest, NothingInTheWindowCarriesAColourOrFontOfItsOwn) {
    trackPanel->AddMidiCCTrack();
    MidiCCDialog& dialog = Open();
    // Type names carry the class name, so entries for the drum-type combo box are let through. Any
    // other entry fails with its class, label and looks.
    for (const std::string& own : OwnLooks(dialog))
        if (own.find("ComboBox") == std::string::npos) ADD_FAILURE() << own;
}

TEST_F(MidiCCDialogTest, EveryControlWritesItsFieldAtOnce) {
    // Open adds the track here, so every field starts at what a new controller track holds.
    MidiCCDialog& dialog = Open();
    // Each row types text and expects the stored value and the box's default. The stored value is
    // clamped to the box's range: "40" becomes 16 and "0" becomes 1.
    struct NumberCase {
        int id;
        const char* typed;
        int stored;
        int defaultValue;
        // A captureless lambda in the table converts to this plain function pointer.
        int32_t (*field)(const TrackRecord&);
    };
    // clang-format off
    const NumberCase numbers[] = {
        {MidiCCDialog::ID_MIDI_NOTE, "11", 11, 4, [](const TrackRecord& r) { return r.midiNote[0]; }},
        {MidiCCDialog::ID_MIDI_CHANNEL, "3", 3, 10, [](const TrackRecord& r) { return r.midiChannel[0]; }},
        {MidiCCDialog::ID_MIDI_CHANNEL, "40", 16, 10, [](const TrackRecord& r) { return r.midiChannel[0]; }},
        {MidiCCDialog::ID_LIMITER_LOW, "20", 20, 0, [](const TrackRecord& r) { return r.compressorLow[0]; }},
        {MidiCCDialog::ID_LIMITER_HIGH, "100", 100, 127, [](const TrackRecord& r) { return r.compressorHigh[0]; }},
        {MidiCCDialog::ID_PEDAL_THRESHOLD, "9", 9, 0, [](const TrackRecord& r) { return r.pedalThreshold; }},
        {MidiCCDialog::ID_PEDAL_NOTE, "44", 44, 1, [](const TrackRecord& r) { return r.pedalNote; }},
        {MidiCCDialog::ID_PEDAL_NOTE, "0", 1, 1, [](const TrackRecord& r) { return r.pedalNote; }},
        {MidiCCDialog::ID_PEDAL_VOLUME, "200", 200, 127, [](const TrackRecord& r) { return r.pedalVolume; }},
        {MidiCCDialog::ID_PEDAL_SPEED_INTENSITY, "750", 750, 100, [](const TrackRecord& r) { return r.pedalSpeedIntensity; }},
    };
    // clang-format on
    for (const NumberCase& c : numbers) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.typed);
        GNumberBox& box = Box(dialog, c.id);
        // SetValue alone must write the field. No event follows, so a box that wrote only on OK or
        // on losing focus would fail here.
        box.SetValue(wxString(c.typed));
        EXPECT_EQ(c.field(Track()), c.stored);
        EXPECT_EQ(box.defaultValue, c.defaultValue);
    }

    struct CheckCase {
        int id;
        bool (*field)(const TrackRecord&);
    };
    const CheckCase checks[] = {
        {MidiCCDialog::ID_REVERSE_CC, [](const TrackRecord& r) { return r.reverseCC; }},
        {MidiCCDialog::ID_PEDAL_EVENT, [](const TrackRecord& r) { return r.pedalEvent; }},
    };
    for (const CheckCase& c : checks) {
        SCOPED_TRACE(c.id);
        // Ticking on and then off checks both directions, so a field stuck at true also fails.
        Tick(dialog, c.id, true);
        EXPECT_TRUE(c.field(Track()));
        Tick(dialog, c.id, false);
        EXPECT_FALSE(c.field(Track()));
    }

    // Index 2 is "Hi-Hat Pedal" in the DrumTypes test; the stored value equals the list index.
    ChooseDrumType(dialog, 2);
    EXPECT_EQ(Track().drumType, 2);
    EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow(MidiCCDialog::ID_LEARN))
        << "after a drum type the Learn button has the focus";
}

TEST_F(MidiCCDialogTest, LimitsStayOrderedAndAKitWithBothLimitsAtTheEndsOpensAtOnce) {
    // Each case starts from a kit's stored low and high and may type into one box. Both boxes and
    // the track must then show the same ordered pair.
    struct Case {
        const char* name;
        int low, high;  // in the kit
        int box;
        const char* typed;
        int shownLow, shownHigh;  // in the boxes and the track afterwards
    };
    // clang-format off
    const Case cases[] = {
        {"low typed above high", 0, 80, MidiCCDialog::ID_LIMITER_LOW, "90", 79, 80},
        {"high typed onto low", 10, 127, MidiCCDialog::ID_LIMITER_HIGH, "10", 10, 11},
        {"kit with both limits 0", 0, 0, 0, nullptr, 0, 1},
        {"kit with both limits 127", 127, 127, 0, nullptr, 126, 127},
        {"high 0 typed with low 0", 0, 50, MidiCCDialog::ID_LIMITER_HIGH, "0", 0, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the only track, so Open adds a fresh one and builds its window with
        // the case's limits instead of reusing the last window.
        store->DeleteAllTracks();
        trackPanel->AddMidiCCTrack();
        Track().compressorLow[0] = c.low;
        Track().compressorHigh[0] = c.high;
        MidiCCDialog& dialog = Open();  // returns: the limits did not call each other forever
        // Cases without text check only what opening does, and their box id of 0 is not used. Both
        // limits 0 open as 0 and 1, with high raised one above low; both 127 open as 126 and 127.
        if (c.typed) Box(dialog, c.box).SetValue(wxString(c.typed));
        // A typed 90 against a high of 80 is lowered to 79, one below high. A typed high of 10
        // against a low of 10 is raised to 11.
        EXPECT_EQ(Box(dialog, MidiCCDialog::ID_LIMITER_LOW).GetValue(),
                  wxString::Format("%d", c.shownLow));
        EXPECT_EQ(Box(dialog, MidiCCDialog::ID_LIMITER_HIGH).GetValue(),
                  wxString::Format("%d", c.shownHigh));
        EXPECT_EQ(Track().compressorLow[0], c.shownLow);
        EXPECT_EQ(Track().compressorHigh[0], c.shownHigh);
    }
}

TEST_F(MidiCCDialogTest, LearnTakesTheNextControlChangeAndItsSettingsShapeTheNextValueSent) {
    MidiCCDialog& dialog = Open();
    // The learn waits on a learn thread, and DeviceText shows the waiting text until a result
    // arrives.
    Press(dialog, MidiCCDialog::ID_LEARN);
    EXPECT_TRUE(dialog.IsLearning());
    EXPECT_EQ(dialog.DeviceText(), "Learning . . .");
    SendMidi({0x92, 38, 100});  // a note is not an input of a controller track
    // Controller 7 on channel 3 from "Pad" port 1 gives LEARNED_ID and the channel text checked
    // below.
    SendControlChange(64);
    WaitForLearn(dialog);
    ASSERT_FALSE(dialog.IsLearning());
    EXPECT_EQ(Track().inputId[0], LEARNED_ID);
    EXPECT_EQ(Track().deviceText[0], "Pad");
    EXPECT_EQ(Track().channelText[0], "Midi CC: Channel-3 Note-7");
    EXPECT_EQ(dialog.DeviceText(), "Pad");
    EXPECT_EQ(dialog.ChannelText(), "Midi CC: Channel-3 Note-7");
    EXPECT_TRUE(dialog.IsPictureShown(InputPicture::Midi));

    // The settings of the output page shape the very next value.
    Press(dialog, MidiCCDialog::ID_PAGE_OUTPUT);
    // Channel 5 makes the expected status 0xB4, and note 21 is the controller number sent. Values
    // are then kept within 30 to 90.
    Box(dialog, MidiCCDialog::ID_MIDI_NOTE).SetValue("21");
    Box(dialog, MidiCCDialog::ID_MIDI_CHANNEL).SetValue("5");
    Box(dialog, MidiCCDialog::ID_LIMITER_LOW).SetValue("30");
    Box(dialog, MidiCCDialog::ID_LIMITER_HIGH).SetValue("90");
    // Clearing drops everything sent before the settings changed, so only the five changes below
    // are compared.
    output.sent.clear();
    SendControlChange(10);   // below the low limit
    SendControlChange(120);  // above the high limit
    SendControlChange(50);
    // The tick already applies to the very next value: 100 after it comes out reversed.
    Tick(dialog, MidiCCDialog::ID_REVERSE_CC, true);
    SendControlChange(100);  // reversed: 27, then raised to the low limit
    SendControlChange(60);   // reversed: 67
    // The expected bytes match 127 minus the value (100 gives 27, 60 gives 67), then clamping to
    // the limits. So 27 is raised to 30 and 67 stays.
    const std::vector<Bytes> expected{
        {0xB4, 21, 30}, {0xB4, 21, 90}, {0xB4, 21, 50}, {0xB4, 21, 30}, {0xB4, 21, 67}};
    EXPECT_EQ(ControlChanges(), expected);
}

TEST_F(MidiCCDialogTest, LearnShowsThePictureOfWhatItTookAndNothingAfterATimeOut) {
    MidiCCDialog& dialog = Open();
    struct Case {
        const char* name;
        int signal;
        Bytes message;
        int inputId;
        const char* channel;
        InputPicture picture;
    };
    // Each case sends one input through its own signal from "Desk" port 0. It then expects the
    // input id, the channel text and exactly one picture.
    const Case cases[] = {
        {"wheel", SIGNAL_MOUSE_WHEEL, {1}, INPUT_ID_MOUSE_WHEEL, "Wheel", InputPicture::Mouse},
        {"key",
         SIGNAL_KEYBOARD,
         {65, 1, 64},
         INPUT_ID_KEYBOARD + 65,
         "Key: A",
         InputPicture::Keyboard},
        {"button",
         SIGNAL_GAME_DEVICE,
         {0, 5, 64},
         INPUT_ID_GAME_DEVICE + 5,
         "Button: 5",
         InputPicture::GameDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(dialog, MidiCCDialog::ID_LEARN);
        Bytes message = c.message;
        Process::Send(c.signal, "Desk", 0, message);
        WaitForLearn(dialog);
        EXPECT_EQ(Track().inputId[0], c.inputId);
        EXPECT_EQ(dialog.ChannelText(), c.channel);
        // Only the picture of the kind just learned shows; the previous case's picture must be
        // gone.
        for (InputPicture kind : {InputPicture::Midi, InputPicture::GameDevice,
                                  InputPicture::Keyboard, InputPicture::Mouse})
            EXPECT_EQ(dialog.IsPictureShown(kind), kind == c.picture);
    }

    Press(dialog, MidiCCDialog::ID_LEARN);
    // Moves the clock a full TIME_OUT_SECONDS past the learn's start. Notify is then called so the
    // learn acts on the moved clock without any input arriving.
    LearnClock::seconds += LearnThread::TIME_OUT_SECONDS;
    LearnThread::Notify();
    WaitForLearn(dialog);
    // The timed-out learn clears the game-device input the last case stored rather than keeping
    // it.
    EXPECT_EQ(Track().inputId[0], 0);
    EXPECT_EQ(Track().deviceText[0], "no device selected");
    EXPECT_EQ(Track().channelText[0], "");
    EXPECT_EQ(dialog.DeviceText(), "no device selected");
    EXPECT_FALSE(dialog.IsPictureShown(InputPicture::GameDevice));
}

TEST_F(MidiCCDialogTest, CancelAndTheCloseBoxReturnToTheLastOk) {
    trackPanel->AddMidiCCTrack();
    Track().midiNote[0] = 4;
    Track().pedalVolume = 127;
    MidiCCDialog& dialog = Open();
    // The settings as the window opened, used after Cancel to check the drum type.
    const MidiCCSettings built = MidiCCSettings::Of(Track());

    Box(dialog, MidiCCDialog::ID_MIDI_NOTE).SetValue("33");
    Tick(dialog, MidiCCDialog::ID_PEDAL_EVENT, true);
    ChooseDrumType(dialog, 7);
    // Three kinds of edit (number box, check box and list) must all come back on Cancel, both in
    // the track and in the controls.
    Press(dialog, MidiCCDialog::ID_CANCEL);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(Track().midiNote[0], 4);
    EXPECT_FALSE(Track().pedalEvent);
    EXPECT_EQ(Track().drumType, built.drumType);
    EXPECT_EQ(Box(dialog, MidiCCDialog::ID_MIDI_NOTE).GetValue(), "4");
    EXPECT_FALSE(Check(dialog, MidiCCDialog::ID_PEDAL_EVENT).GetValue());

    // Show reopens the same window. OK then makes these values the new point that Cancel and the
    // close box return to.
    dialog.Show();
    Box(dialog, MidiCCDialog::ID_PEDAL_VOLUME).SetValue("90");
    Press(dialog, MidiCCDialog::ID_OK);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(Track().pedalVolume, 90) << "OK keeps the edits";

    dialog.Show();
    Box(dialog, MidiCCDialog::ID_PEDAL_VOLUME).SetValue("20");
    Tick(dialog, MidiCCDialog::ID_REVERSE_CC, true);
    // Closing acts as Cancel: pedal volume returns to 90 from the last OK, not to the 127 the
    // window opened with.
    dialog.Close();  // the close box
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(Strip(1)->settingsDialog, &dialog) << "closing only hides";
    EXPECT_EQ(Track().pedalVolume, 90);
    EXPECT_FALSE(Track().reverseCC);
    EXPECT_EQ(Box(dialog, MidiCCDialog::ID_PEDAL_VOLUME).GetValue(), "90");
}

TEST_F(MidiCCDialogTest, CancelStopsTheLearnAndDropsAResultAlreadyOnItsWay) {
    // Opened once and shown again for each scope, so every learn runs on the same window.
    MidiCCDialog& dialog = Open();
    {
        SCOPED_TRACE("cancelled while waiting");
        Press(dialog, MidiCCDialog::ID_LEARN);
        // Cancelled before any input arrives: both the dialog's flag and Process::learning must
        // already be off.
        Press(dialog, MidiCCDialog::ID_CANCEL);
        EXPECT_FALSE(dialog.IsLearning());
        EXPECT_FALSE(Process::learning);
        // Sent after the cancel. Pump(100) then gives any late result time to arrive, and none may
        // be stored.
        SendControlChange(64);
        Pump(100);
        EXPECT_EQ(Track().inputId[0], 0);
        EXPECT_EQ(dialog.DeviceText(), "no device selected");
    }
    {
        SCOPED_TRACE("cancelled after the capture, before the window heard of it");
        dialog.Show();
        Press(dialog, MidiCCDialog::ID_LEARN);
        SendControlChange(64);
        // Cancel is pressed while the result still waits in the queue. Pump then delivers whatever
        // is queued, and the window must drop it.
        WaitForLearnThreads();  // the result is queued for the window, not yet handled
        Press(dialog, MidiCCDialog::ID_CANCEL);
        Pump(100);
        EXPECT_EQ(Track().inputId[0], 0);
        EXPECT_EQ(Track().deviceText[0], "no device selected");
        EXPECT_EQ(dialog.DeviceText(), "no device selected");
    }
    {
        SCOPED_TRACE("a learn still running after OK still reaches the window");
        dialog.Show();
        Press(dialog, MidiCCDialog::ID_LEARN);
        // OK only closes the window; the learn keeps waiting, and its result is still stored.
        Press(dialog, MidiCCDialog::ID_OK);
        SendControlChange(64);
        WaitForLearn(dialog);
        EXPECT_EQ(Track().inputId[0], LEARNED_ID);
    }
}

TEST_F(MidiCCDialogTest, TheLearnEndsWithItsWindowSoNothingReachesAWindowThatIsGone) {
    struct Case {
        const char* name;
        bool captured;   // the result is already queued when the window goes
        bool allTracks;  // the kit goes (New, a kit read), not one track
    };
    // Every case reopens, and Open adds a new track because the previous case left none.
    for (const Case& c : {Case{"deleted while waiting", false, false},
                          Case{"deleted with the result queued", true, false},
                          Case{"new kit with the result queued", true, true}}) {
        SCOPED_TRACE(c.name);
        MidiCCDialog& dialog = Open();
        Press(dialog, MidiCCDialog::ID_LEARN);
        // With captured set, the thread has finished and queued its result before the window goes.
        if (c.captured) {
            SendControlChange(64);
            WaitForLearnThreads();
        }
        // The strip and its window go.
        if (c.allTracks)
            store->DeleteAllTracks();
        else
            store->DeleteTrack(1, false);
        // Either way the kit has no track left, so the strip and its window are gone.
        EXPECT_EQ(store->trackCount, 0);
        WaitForLearnThreads();
        // Running() at 0 and Process::learning false show that removing the window ended the
        // learn.
        EXPECT_EQ(LearnThread::Running(), 0);
        EXPECT_FALSE(Process::learning);
        Pump(100);  // nothing is handed to the freed window
    }
}

TEST_F(MidiCCDialogTest, AWindowBuiltAheadShowsAndKeepsTheValuesReadLater) {
    // In live mode the panel builds the settings window together with the strip, before any press.
    store->liveMode = true;
    trackPanel->AddMidiCCTrack();
    auto* dialog = dynamic_cast<MidiCCDialog*>(Strip(1)->settingsDialog);
    ASSERT_NE(dialog, nullptr) << "live mode builds the window with the strip";
    EXPECT_FALSE(dialog->IsShown());

    // The track's values arrive after the window was built.
    Track().midiNote[0] = 64;
    Track().compressorHigh[0] = 100;
    Track().inputId[0] = INPUT_ID_KEYBOARD + 65;
    Track().deviceText[0] = "Keyboard";
    // UpdateFromTrack pushes the later values into the built window and into its backup, so Cancel
    // returns to them.
    Strip(1)->UpdateFromTrack();
    EXPECT_EQ(Box(*dialog, MidiCCDialog::ID_MIDI_NOTE).GetValue(), "64");
    EXPECT_EQ(dialog->DeviceText(), "Keyboard");
    EXPECT_EQ(dialog->Backup().midiNote, 64);

    // Read again without telling the strip: opening the window shows them.
    Track().pedalNote = 50;
    // Pressing settings reads the track again, so pedal note 50 shows even though the strip was
    // not updated.
    Press(Strip(1)->settingsButton, TrackStrip::SETTINGS_BUTTON_ID);
    EXPECT_EQ(Box(*dialog, MidiCCDialog::ID_PEDAL_NOTE).GetValue(), "50");
    EXPECT_TRUE(dialog->IsPictureShown(InputPicture::Keyboard));
    Box(*dialog, MidiCCDialog::ID_MIDI_NOTE).SetValue("1");
    // Cancel restores the values read, not a new track's defaults: note 64, high 100, pedal note
    // 50 and the keyboard input.
    Press(*dialog, MidiCCDialog::ID_CANCEL);
    EXPECT_EQ(Track().midiNote[0], 64) << "Cancel returns to the values read, not the defaults";
    EXPECT_EQ(Track().compressorHigh[0], 100);
    EXPECT_EQ(Track().pedalNote, 50);
    EXPECT_EQ(Track().inputId[0], INPUT_ID_KEYBOARD + 65);
}

// Leaves a picture of each page for a person to look at.
TEST_F(MidiCCDialogTest, ScreenshotsOfThePagesAreSaved) {
    MidiCCDialog& dialog = Open();
    // Written after Open. Hide, Show and Raise bring the window to the front before the shots.
    Track().inputId[0] = LEARNED_ID;
    Track().deviceText[0] = "Pad";
    Track().channelText[0] = "Midi CC: Channel-3 Note-7";
    Track().drumType = 2;
    Track().pedalEvent = true;
    dialog.Hide();
    dialog.Show();
    dialog.Raise();
    struct Shot {
        int page;
        int inputId;
        const char* name;
    };
    const Shot shots[] = {{MidiCCDialog::ID_PAGE_INPUT, LEARNED_ID, "input"},
                          {MidiCCDialog::ID_PAGE_PEDAL_EVENTS, LEARNED_ID, "pedal"},
                          {MidiCCDialog::ID_PAGE_OUTPUT, LEARNED_ID, "output"},
                          {MidiCCDialog::ID_PAGE_INPUT, INPUT_ID_GAME_DEVICE + 3, "game-device"},
                          {MidiCCDialog::ID_PAGE_INPUT, INPUT_ID_KEYBOARD + 65, "keyboard"},
                          {MidiCCDialog::ID_PAGE_INPUT, INPUT_ID_MOUSE_WHEEL, "mouse"}};
    for (const Shot& shot : shots) {
        Track().inputId[0] = shot.inputId;
        // Picks the picture from the new inputId without reopening the window.
        dialog.UpdateInputImage(false);
        Press(dialog, shot.page);
        // Pump(400) lets the page paint before the screen is read.
        Pump(400);
        const std::string file =
            std::string(KORVADIN_SCREENSHOT_DIR) + "/midicc-dialog-" + shot.name + ".png";
        // The old file is removed first, so wxFileExists below proves this run wrote it.
        std::remove(file.c_str());
        const wxRect rect = dialog.GetScreenRect();
        // Geometry of the window on the screen as width x height + x + y, the form ImageMagick's
        // import takes for a crop.
        const std::string crop = std::to_string(rect.width) + "x" + std::to_string(rect.height) +
                                 "+" + std::to_string(rect.x) + "+" + std::to_string(rect.y);
        // Grabs the root window with ImageMagick's import, cropped to the dialog, and expects exit
        // status 0.
        EXPECT_EQ(std::system(("import -window root -crop " + crop + " '" + file + "'").c_str()),
                  0);
        EXPECT_TRUE(wxFileExists(file));
    }
}

}  // namespace
}  // namespace TracksTest
