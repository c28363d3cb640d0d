// The options window over a live store, the audio layer on the test JACK
// server and fake game devices: every control reaches its owner at once,
// Cancel and the close box put back the values of the last OK, and the
// calibration finds the axis limits.

#include "DeviceDialogGuiRig.h"
#include "GameDeviceFakeFolder.h"

#include "devices/Joystick.h"
#include "dialogs/OptionsDialog.h"
#include "widgets/GNumberBox.h"
#include "widgets/ModalService.h"
#include "widgets/ToolTips.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

namespace {

// One fake "Stick" is opened with an X maximum of 60000 and an audio buffer of 256, and the owners
// point at fixture members so each test can read back what the dialog writes.
class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.Plug(0, "Stick", {0, 1}, 4);
        frame = new wxFrame(nullptr, wxID_ANY, "holder");
        joystick = new Joystick(frame, std::make_unique<LinuxGameDeviceSystem>(fake.Folder()));
        joystick->SetDevices({"Stick"});
        // This is set before the dialog is built, so the X maximum box starts at 60000 and Cancel
        // has that value to restore.
        joystick->SetJoyMax(AXIS_X, 60000);
        rig.audio->audioBuffer = 256;
        startupFolder = "/kits/";
        startupFile = "rock.kvd";
        samplesFolder = "/samples";
        // The owners keep pointers to these fixture fields, which outlive the dialog because it is
        // destroyed in TearDown.
        owners.splashScreen = &splash;
        owners.toolTips = &toolTips;
        owners.startupFolder = &startupFolder;
        owners.startupFile = &startupFile;
        // Each call is recorded, and its value is copied into the store's live mode, so a test
        // sees both the callback and the store change.
        owners.preloadSettingsWindows = [this](bool on) {
            preloads.push_back(on);
            store().liveMode = on;
        };
        owners.audio = rig.audio.get();
        owners.joystick = joystick;
        // The samples folder is reached through a getter and a setter rather than a pointer.
        owners.samplesFolder = [this] { return samplesFolder; };
        owners.setSamplesFolder = [this](const wxString& folder) { samplesFolder = folder; };
        dialog = new OptionsDialog(store(), owners);
    }
    void TearDown() override {
        dialog->Destroy();
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    TrackStore& store() { return rig.store; }
    template <typename T>
    T& Control(int id) {
        // The id is looked up among the dialog's windows, and the cast checks the control's kind;
        // a miss is reported with the id.
        auto* control = dynamic_cast<T*>(wxWindow::FindWindowById(id, dialog));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    // A click on a check box: its new state and the event the user's click sends.
    static void Click(wxCheckBox& box, bool on) {
        // wxCheckBox::SetValue sends no event, so the handler is reached by the wxEVT_CHECKBOX
        // event sent by hand below.
        box.SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
        event.SetEventObject(&box);
        event.SetInt(on ? 1 : 0);
        box.GetEventHandler()->ProcessEvent(event);
    }
    // wxTextCtrl::SetValue emits a text event, so the dialog's handler runs just as it would for
    // typing.
    void Type(int id, const wxString& text) { Control<wxTextCtrl>(id).SetValue(text); }

    GameDeviceFakeFolder fake;
    DialogRig::JackAudioRig rig{"options"};
    wxFrame* frame = nullptr;
    Joystick* joystick = nullptr;
    // These flags are stored as 1 or 0, as the checks in the tests show.
    unsigned char splash = 1, toolTips = 1;
    wxString startupFolder, startupFile, samplesFolder;
    std::vector<bool> preloads;
    OptionsOwners owners;
    OptionsDialog* dialog = nullptr;
};

TEST_F(OptionsDialogTest, OpensOnTheGuiPageShowingTheCurrentOptions) {
    EXPECT_EQ(dialog->GetTitle(), "Options");
    EXPECT_EQ(dialog->GetName(), "dialog");
    EXPECT_EQ(dialog->GetClientSize(), wxSize(430, 510));
    EXPECT_EQ(dialog->CurrentPage(), "gui");
    EXPECT_EQ(Control<wxTextCtrl>(OptionsDialog::ID_STARTUP_FILE).GetValue(), "/kits/rock.kvd");
    EXPECT_EQ(Control<wxTextCtrl>(OptionsDialog::ID_SAMPLES_FOLDER).GetValue(), "/samples");
    EXPECT_EQ(Control<wxComboBox>(OptionsDialog::ID_AUDIO_BUFFER).GetValue(), "256");
    // The 5 shown here comes from the store's current retrigger safety.
    EXPECT_EQ(Control<GNumberBox>(OptionsDialog::ID_RETRIGGER_SAFETY).GetValue(), "5");
    EXPECT_EQ(dialog->AxisBox(AXIS_X, true)->GetValue(), "60000");
    EXPECT_FALSE(dialog->IsCalibrating());
    DialogRig::Screenshot(*dialog, "options_gui");
    // Each page button switches CurrentPage to that page.
    DialogRig::Push(*dialog, OptionsDialog::ID_PAGE_ENGINE);
    EXPECT_EQ(dialog->CurrentPage(), "engine");
    DialogRig::Screenshot(*dialog, "options_engine");
    DialogRig::Push(*dialog, OptionsDialog::ID_PAGE_JOYSTICK);
    EXPECT_EQ(dialog->CurrentPage(), "joystick");
    DialogRig::Screenshot(*dialog, "options_joystick");
}

TEST_F(OptionsDialogTest, EveryNumberBoxWritesItsOptionAtOnce) {
    struct Case {
        int id;
        const char* typed;
        std::function<int()> option;
        int expected;
    };
    // Typing 25 for retrigger safety stores 20, and the box is rewritten to 20; the other values
    // pass unchanged.
    const std::vector<Case> cases = {
        {OptionsDialog::ID_MOUSE_SENSITIVITY, "40", [this] { return store().mouseSensitivity; },
         40},
        {OptionsDialog::ID_RETRIGGER_SAFETY, "25", [this] { return store().retriggerSafty; }, 20},
        {OptionsDialog::ID_RETRIGGER_THRESHOLD, "99", [this] { return store().retriggerThreshold; },
         99},
        {OptionsDialog::ID_FLAM, "7", [this] { return store().flamAdjustment; }, 7},
        {OptionsDialog::ID_ROLL, "30", [this] { return store().rollAdjustment; }, 30},
        {OptionsDialog::ID_POLL_SPEED, "4", [this] { return joystick->joystickPollSpeed; }, 4},
        {OptionsDialog::ID_MIN_X + AXIS_Y, "1200", [this] { return joystick->GetJoyMinY(); }, 1200},
        {OptionsDialog::ID_MAX_X + AXIS_V, "64000", [this] { return joystick->GetJoyMaxV(); },
         64000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Type(c.id, c.typed);
        EXPECT_EQ(c.option(), c.expected);
        // The box shows the stored value, so a limited entry is visible in it.
        EXPECT_EQ(Control<GNumberBox>(c.id).GetValue(), wxString::Format("%d", c.expected));
    }
    // The new polling speed reopened the device.
    EXPECT_EQ(joystick->OpenCount(), 1);
}

TEST_F(OptionsDialogTest, ChecksTextsAndBufferWriteTheirOwners) {
    Click(Control<wxCheckBox>(OptionsDialog::ID_SPLASH), false);
    EXPECT_EQ(splash, 0);
    Click(Control<wxCheckBox>(OptionsDialog::ID_TOOL_TIPS), false);
    EXPECT_EQ(toolTips, 0);
    // The tool-tip box also switches ToolTips::Enabled on and off.
    EXPECT_FALSE(ToolTips::Enabled());
    Click(Control<wxCheckBox>(OptionsDialog::ID_TOOL_TIPS), true);
    EXPECT_TRUE(ToolTips::Enabled());
    Click(Control<wxCheckBox>(OptionsDialog::ID_TOOL_TIPS), false);
    Click(Control<wxCheckBox>(OptionsDialog::ID_METERS), false);
    EXPECT_FALSE(store().meters);
    Click(Control<wxCheckBox>(OptionsDialog::ID_MIDI_THRU), true);
    EXPECT_TRUE(store().midiThru);
    Click(Control<wxCheckBox>(OptionsDialog::ID_LIVE_MODE), true);
    // Live mode goes through the preload callback exactly once, with true.
    EXPECT_EQ(preloads, std::vector<bool>{true});
    EXPECT_TRUE(store().liveMode);
    // ChannelBox(16) drives midiInputChannels[16] only; its neighbour 15 is left as it was.
    Click(*dialog->ChannelBox(16), false);
    EXPECT_FALSE(store().midiInputChannels[16]);
    EXPECT_TRUE(store().midiInputChannels[15]);

    // The platform separator keeps the split in the next steps correct on any system.
    const wxString sep = wxFileName::GetPathSeparator();
    // A full path is split at its last separator: "/home/me/jazz.kvd" gives the folder "/home/me/"
    // and the file "jazz.kvd".
    Type(OptionsDialog::ID_STARTUP_FILE, sep + "home" + sep + "me" + sep + "jazz.kvd");
    EXPECT_EQ(startupFolder, sep + "home" + sep + "me" + sep);
    EXPECT_EQ(startupFile, "jazz.kvd");
    // A bare name gives a folder of only the separator, and an empty text clears both.
    Type(OptionsDialog::ID_STARTUP_FILE, "bare.kvd");
    EXPECT_EQ(startupFolder, sep);
    EXPECT_EQ(startupFile, "bare.kvd");
    Type(OptionsDialog::ID_STARTUP_FILE, "");
    EXPECT_TRUE(startupFolder.empty() && startupFile.empty());

    // Typing goes through every intermediate number.
    auto& buffer = Control<wxComboBox>(OptionsDialog::ID_AUDIO_BUFFER);
    // Each SetValue emits a text event, so the buffer follows every step: 1, 10, 102, 1024.
    for (const char* typed : {"1", "10", "102", "1024"}) {
        buffer.SetValue(typed);
        EXPECT_EQ(rig.audio->audioBuffer, std::atoi(typed));
    }
}

TEST_F(OptionsDialogTest, CancelAndTheCloseBoxPutBackTheLastOk) {
    // The same edits are undone first by Cancel and then by the close box, and each round must
    // find the original values.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        DialogRig::ShowAndWait(*dialog);
        Type(OptionsDialog::ID_RETRIGGER_SAFETY, "12");
        Click(Control<wxCheckBox>(OptionsDialog::ID_MIDI_THRU), true);
        Click(*dialog->ChannelBox(16), false);
        Click(Control<wxCheckBox>(OptionsDialog::ID_SPLASH), false);
        Click(Control<wxCheckBox>(OptionsDialog::ID_LIVE_MODE), true);
        Type(OptionsDialog::ID_STARTUP_FILE, "");
        // Poll speed and X maximum are changed as well; afterwards the device must still be open
        // with the old values.
        Type(OptionsDialog::ID_POLL_SPEED, "3");
        Type(OptionsDialog::ID_MAX_X, "100");
        Control<wxComboBox>(OptionsDialog::ID_AUDIO_BUFFER).SetValue("512");
        if (closeBox)
            dialog->Close();
        else
            DialogRig::Push(*dialog, OptionsDialog::ID_CANCEL);
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_EQ(store().retriggerSafty, 5);
        EXPECT_FALSE(store().midiThru);
        EXPECT_TRUE(store().midiInputChannels[16]);
        EXPECT_TRUE(dialog->ChannelBox(16)->GetValue());
        EXPECT_EQ(splash, 1);
        EXPECT_FALSE(store().liveMode);
        EXPECT_EQ(startupFolder, "/kits/");
        EXPECT_EQ(startupFile, "rock.kvd");
        // 10 is the joystick's poll speed as SetUp left it, since the fixture never set it.
        EXPECT_EQ(joystick->joystickPollSpeed, 10);
        EXPECT_EQ(joystick->GetJoyMaxX(), 60000);
        EXPECT_EQ(joystick->GetOpenNames(), std::vector<std::string>{"Stick"});
        EXPECT_EQ(rig.audio->audioBuffer, 256);
        // The box shows the restored value, not only the store.
        EXPECT_EQ(Control<GNumberBox>(OptionsDialog::ID_RETRIGGER_SAFETY).GetValue(), "5");
    }
}

TEST_F(OptionsDialogTest, OkKeepsTheChangesForALaterCancel) {
    Type(OptionsDialog::ID_FLAM, "9");
    // OK makes 9 the new baseline, so the Cancel that follows goes back to 9 instead of the
    // store's earlier value.
    DialogRig::Push(*dialog, OptionsDialog::ID_OK);
    Type(OptionsDialog::ID_FLAM, "11");
    DialogRig::Push(*dialog, OptionsDialog::ID_CANCEL);
    EXPECT_EQ(store().flamAdjustment, 9);
}

TEST_F(OptionsDialogTest, ChoosersSetOrClearTheirFolders) {
    {
        // A default answer cancels each chooser: the startup chooser then clears folder and file,
        // while the samples folder is kept.
        ScopedModalAnswerer cancelled(ModalAnswer{});
        DialogRig::Push(*dialog, OptionsDialog::ID_STARTUP_BROWSE);
        EXPECT_TRUE(startupFolder.empty() && startupFile.empty());
        DialogRig::Push(*dialog, OptionsDialog::ID_SAMPLES_BROWSE);
        EXPECT_EQ(samplesFolder, "/samples");
    }
    ModalAnswer chosen;
    chosen.code = wxID_OK;
    chosen.directory = "/data/kits";
    chosen.fileName = "funk.kvd";
    ScopedModalAnswerer answerer(chosen);
    DialogRig::Push(*dialog, OptionsDialog::ID_STARTUP_BROWSE);
    EXPECT_EQ(startupFile, "funk.kvd");
    // The chosen directory becomes the startup folder with a "/" added, while the samples folder
    // is stored as chosen.
    EXPECT_EQ(startupFolder, "/data/kits/");
    DialogRig::Push(*dialog, OptionsDialog::ID_SAMPLES_BROWSE);
    EXPECT_EQ(samplesFolder, "/data/kits");
}

TEST_F(OptionsDialogTest, CalibrationApplyKeepsTheFoundLimitsPastCancel) {
    DialogRig::Push(*dialog, OptionsDialog::ID_CALIBRATE);
    EXPECT_TRUE(dialog->IsCalibrating());
    // Calibration is started on both the dialog and the joystick.
    EXPECT_TRUE(joystick->IsCalibrating());
    // The first move is both extremes; the second widens them. The second is
    // sent once the first was seen: a device read that finds both moves at
    // once reports only the last position.
    const wxString maxBefore = dialog->AxisBox(AXIS_X, true)->GetValue();
    fake.Axis(0, 0, -16000);
    // Events are pumped until the maximum box changes, so the second move is sent only after the
    // first was seen.
    DialogRig::Pump(2000, [this, &maxBefore] {
        return dialog->AxisBox(AXIS_X, true)->GetValue() != maxBefore;
    });
    fake.Axis(0, 0, 16000);
    // The wait ends once the minimum and maximum boxes differ, which means the second move was
    // taken in.
    DialogRig::Pump(2000, [this] {
        return dialog->AxisBox(AXIS_X, false)->GetValue() !=
               dialog->AxisBox(AXIS_X, true)->GetValue();
    });
    // The found limits are read back from the boxes' text.
    const long foundMin = std::atol(dialog->AxisBox(AXIS_X, false)->GetValue().c_str());
    const long foundMax = std::atol(dialog->AxisBox(AXIS_X, true)->GetValue().c_str());
    EXPECT_LT(foundMin, foundMax);
    EXPECT_GT(foundMax, 0);
    // Apply ends calibration on both the dialog and the joystick, and the Cancel that follows
    // keeps the found limits, so Apply made them the new baseline.
    DialogRig::Push(*dialog, OptionsDialog::ID_CALIBRATION_APPLY);
    EXPECT_FALSE(dialog->IsCalibrating());
    EXPECT_FALSE(joystick->IsCalibrating());
    DialogRig::Push(*dialog, OptionsDialog::ID_CANCEL);
    EXPECT_EQ(joystick->GetJoyMinX(), foundMin);
    EXPECT_EQ(joystick->GetJoyMaxX(), foundMax);
}

TEST_F(OptionsDialogTest, CalibrationCancelPutsTheLimitsBack) {
    DialogRig::Push(*dialog, OptionsDialog::ID_CALIBRATE);
    EXPECT_EQ(joystick->GetJoyMaxX(), 0);  // the observed maximum before any move
    // Cancelling the calibration puts back 60000 in both the joystick and the box.
    DialogRig::Push(*dialog, OptionsDialog::ID_CALIBRATION_CANCEL);
    EXPECT_FALSE(joystick->IsCalibrating());
    EXPECT_EQ(joystick->GetJoyMaxX(), 60000);
    EXPECT_EQ(dialog->AxisBox(AXIS_X, true)->GetValue(), "60000");
}

}  // namespace

namespace {

// Double-clicking the box overrides the 2 typed first, resets the poll speed to 10 and leaves
// "Stick" open.
TEST_F(OptionsDialogTest, DoubleClickOnThePollingSpeedSetsTenAndReopensTheDevices) {
    Type(OptionsDialog::ID_POLL_SPEED, "2");
    auto& box = Control<GNumberBox>(OptionsDialog::ID_POLL_SPEED);
    // A synthetic double-click is handed to the box's own handler.
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(&box);
    box.GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(joystick->joystickPollSpeed, 10);
    EXPECT_EQ(box.GetValue(), "10");
    EXPECT_EQ(joystick->GetOpenNames(), std::vector<std::string>{"Stick"});
}

// The game-device window goes before the options window at shutdown; a
// calibration view left behind must not reach a window that is gone.
TEST_F(OptionsDialogTest, AMoveAfterTheWindowIsGoneReachesNothing) {
    DialogRig::Push(*dialog, OptionsDialog::ID_CALIBRATE);
    // The dialog is deleted at once, not through Destroy, so it is surely gone before the move.
    delete dialog;
    // A dialog with empty owners stands in so that TearDown still has one to destroy.
    dialog = new OptionsDialog(store(), OptionsOwners{});
    joystick->StartCalibration();
    fake.Axis(0, 0, 1000);
    DialogRig::Pump(200);
    // The only check is that the move was handled without reaching the deleted window; after the
    // single move, the minimum and maximum are still equal.
    EXPECT_EQ(joystick->ObservedMin(AXIS_X), joystick->ObservedMax(AXIS_X));
}

}  // namespace
