/*
 * Builds the option window's three pages of controls once, fills them from the option owners, and
 * writes each edit straight back to its owner through the event handlers. CopyValues is the single
 * list that moves every option between its owner and the backup. The constructor and OK take a
 * backup; Cancel and the close box put it back and refill the controls. The joystick page adds a
 * calibration mode, marked only by which buttons are shown, in which the device writes observed
 * axis values into the limit boxes through the view set in the constructor. Owners that are null
 * or empty are skipped when filling, backing up and editing.
 */
#include "dialogs/OptionsDialog.h"

#include "devices/AudioDevices.h"
#include "devices/JoystickDevices.h"
#include "dialogs/DeviceDialogLook.h"
#include "engine/TrackStore.h"
#include "widgets/GButton.h"
#include "widgets/GNumberBox.h"
#include "widgets/ModalService.h"
#include "widgets/PageTabs.h"
#include "widgets/ToolTips.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

namespace {

const wxSize WINDOW_SIZE(430, 510);
const wxColour WINDOW_BACKGROUND(30, 30, 30);
const wxColour FIELD_BACKGROUND(30, 30, 30);
const wxColour FIELD_TEXT(200, 200, 200);
const wxPoint PAGE_AT(125, 45);
constexpr int PAGE_HEIGHT = 388;
const wxSize TAB_SIZE(100, 28);
// Indexed by axis number, 0 to AXES - 1, so axis 2 is labelled Z.
const char* const AXIS_LETTERS = "XYZRUV";
// These are only the combo box's offered choices; the field still takes any typed text, which
// ReadNumber reads.
const char* const AUDIO_BUFFERS[] = {"128", "160", "192",  "224",  "256",  "288",
                                     "320", "352", "384",  "416",  "448",  "480",
                                     "512", "768", "1024", "1536", "2048", "4096"};

// Base 10 only, so "256" reads as 256, while text that is empty or not a whole number, such as
// "12ab", gives 0.
long ReadNumber(const wxString& text) {
    long number = 0;
    return text.ToLong(&number, 10) ? number : 0;
}

}  // namespace

OptionsDialog::OptionsDialog(TrackStore& tracks, const OptionsOwners& optionOwners)
    : store(tracks), owners(optionOwners) {
    DeviceDialogLook::CreateWindow(*this, "Options", WINDOW_SIZE);
    SetBackgroundColour(WINDOW_BACKGROUND);
    BuildFrame();
    BuildGuiPage();
    BuildEnginePage();
    BuildJoystickPage();
    // Starts outside calibration, with only the Detect button of the four calibration buttons
    // showing; IsCalibrating reads this state back.
    ShowCalibrationButtons(false);
    if (owners.joystick) {
        // The game-device window may outlive this window (or go first, at
        // shutdown): the view reaches the boxes only while they exist.
        wxWeakRef<OptionsDialog> self(this);
        owners.joystick->SetCalibrationView(
            [self](int axis, bool maximum, const std::string& text) {
                if (self) self->AxisBox(axis, maximum)->SetValue(wxString(text));
            });
    }
    // The backup is taken before the controls are filled, so a Cancel before any OK puts back the
    // values the owners held when the window was built.
    BackupValues();
    UpdateControls();
    ShowPage("gui");

    // Handlers are bound only after the controls are filled, so filling them in the constructor
    // writes nothing back to the owners.
    Bind(wxEVT_GBUTTON, &OptionsDialog::OnPage, this, ID_PAGE_GUI);
    Bind(wxEVT_GBUTTON, &OptionsDialog::OnPage, this, ID_PAGE_ENGINE);
    Bind(wxEVT_GBUTTON, &OptionsDialog::OnPage, this, ID_PAGE_JOYSTICK);
    Bind(wxEVT_GBUTTON, &OptionsDialog::OnOk, this, ID_OK);
    Bind(wxEVT_GBUTTON, &OptionsDialog::OnCancel, this, ID_CANCEL);
    Bind(wxEVT_GBUTTON, &OptionsDialog::OnStartupBrowse, this, ID_STARTUP_BROWSE);
    Bind(wxEVT_GBUTTON, &OptionsDialog::OnSamplesBrowse, this, ID_SAMPLES_BROWSE);
    Bind(wxEVT_GBUTTON, &OptionsDialog::OnCalibrate, this, ID_CALIBRATE);
    Bind(wxEVT_GBUTTON, &OptionsDialog::OnCalibrationReset, this, ID_CALIBRATION_RESET);
    Bind(wxEVT_GBUTTON, &OptionsDialog::OnCalibrationApply, this, ID_CALIBRATION_APPLY);
    Bind(wxEVT_GBUTTON, &OptionsDialog::OnCalibrationCancel, this, ID_CALIBRATION_CANCEL);
    // One range binding covers IDs 208 to 216, so the meters (210), live mode (211) and Midi Thru
    // (215) boxes reach OnCheck as well. The channel boxes (217) fall outside this range and have
    // their own handler.
    Bind(wxEVT_CHECKBOX, &OptionsDialog::OnCheck, this, ID_SPLASH, ID_TOOL_TIPS);
    Bind(wxEVT_CHECKBOX, &OptionsDialog::OnChannel, this, ID_MIDI_CHANNEL);
    Bind(wxEVT_TEXT, &OptionsDialog::OnStartupText, this, ID_STARTUP_FILE);
    Bind(wxEVT_TEXT, &OptionsDialog::OnAudioBufferText, this, ID_AUDIO_BUFFER);
    // Bound with no ID, so every number box on every page lands in OnNumberBox, which tells them
    // apart by ID.
    Bind(wxEVT_GNUMBERBOX, &OptionsDialog::OnNumberBox, this);
    Bind(wxEVT_CLOSE_WINDOW, &OptionsDialog::OnClose, this);
    // Only clicks on the window's own background arrive here, since mouse events do not climb to
    // parent windows.
    Bind(wxEVT_LEFT_DOWN, &OptionsDialog::OnLeftDown, this);
}

OptionsDialog::~OptionsDialog() = default;

// ---- Building ----

void OptionsDialog::BuildFrame() {
    // The frame around the page area.
    auto* frame =
        new wxPanel(this, wxID_ANY, PAGE_AT - wxPoint(3, 3), wxSize(290 + 6, PAGE_HEIGHT + 6));
    // This gives a 3-pixel border: the frame starts 3 pixels up and left of PAGE_AT and is 6
    // pixels wider and taller than a 290-wide page, so it measures 296 by 394.
    frame->SetBackgroundColour(wxColour(70, 70, 70));
    // Disabled so the frame takes no input.
    frame->Enable(false);
    // okButton is kept so that OnLeftDown can move focus to it.
    okButton = DeviceDialogLook::AddButton(this, ID_OK, "OK", wxPoint(264, 445), wxSize(66, 27));
    DeviceDialogLook::AddButton(this, ID_CANCEL, "Cancel", wxPoint(335, 445), wxSize(66, 27));
}

wxWindow* OptionsDialog::AddPage(const wxString& name, const wxString& label, int id, int y,
                                 int width) {
    // Each tab sits at x 10 on its own y, while every page shares PAGE_AT and PAGE_HEIGHT. The
    // name is what ShowPage later passes, and the id is what OnPage passes.
    return pages.Add(this, name, label, id, wxPoint(10, y), TAB_SIZE, PAGE_AT,
                     wxSize(width, PAGE_HEIGHT));
}

GNumberBox* OptionsDialog::AddNumberBox(wxWindow* page, int id, const wxPoint& boxAt,
                                        const wxSize& size, const wxString& label, int min, int max,
                                        int defaultValue) {
    auto* box = new GNumberBox(page, id, "", boxAt, size);
    box->SetRange(min, max);
    box->SetDefault(defaultValue);
    // The label starts 5 pixels past the box's right edge, so a 30-wide box at (20, 160) puts its
    // label at (55, 160).
    auto* text = new wxStaticText(page, wxID_ANY, label, boxAt + wxPoint(size.x + 5, 0));
    text->SetForegroundColour(*wxWHITE);
    return box;
}

wxCheckBox* OptionsDialog::AddCheckBox(wxWindow* page, int id, const wxString& label,
                                       const wxPoint& at) {
    auto* box = new wxCheckBox(page, id, label, at);
    box->SetForegroundColour(*wxWHITE);
    return box;
}

wxTextCtrl* OptionsDialog::AddTextField(wxWindow* page, int id, const wxPoint& at) {
    auto* field = new wxTextCtrl(page, id, "", at, wxSize(200, 16), wxBORDER_NONE);
    field->SetBackgroundColour(FIELD_BACKGROUND);
    field->SetForegroundColour(FIELD_TEXT);
    return field;
}

void OptionsDialog::BuildGuiPage() {
    // Tabs stack 33 pixels apart: GUI at y 74, Engine at 107 and Joystick at 140.
    wxWindow* page = AddPage("gui", "GUI", ID_PAGE_GUI, 74, 290);
    splashBox = AddCheckBox(page, ID_SPLASH, "Splash Screen", wxPoint(20, 20));
    toolTipsBox = AddCheckBox(page, ID_TOOL_TIPS, "Enable Tool Tips", wxPoint(20, 40));
    metersBox = AddCheckBox(page, ID_METERS, "Enable Meters", wxPoint(20, 60));
    liveModeBox =
        AddCheckBox(page, ID_LIVE_MODE, "Live Mode (Preload Windows On Startup)", wxPoint(20, 80));
    // The longest label: a size smaller keeps it inside the page.
    liveModeBox->SetFont(liveModeBox->GetFont().Smaller());
    (new wxStaticText(page, wxID_ANY, "Startup File", wxPoint(20, 102)))
        ->SetForegroundColour(*wxWHITE);
    // The field holds the whole start-up path; OnStartupText splits it into the owner's folder and
    // file on each change.
    startupText = AddTextField(page, ID_STARTUP_FILE, wxPoint(20, 120));
    DeviceDialogLook::AddButton(page, ID_STARTUP_BROWSE, "...", wxPoint(230, 110), wxSize(40, 27));
    // Range 1 to 127, default 5; each change reaches store.mouseSensitivity through OnNumberBox.
    mouseBox = AddNumberBox(page, ID_MOUSE_SENSITIVITY, wxPoint(20, 160), wxSize(30, 15),
                            "Mouse Wheel Sensitivity", 1, 127, 5);
}

void OptionsDialog::BuildEnginePage() {
    wxWindow* page = AddPage("engine", "Engine", ID_PAGE_ENGINE, 107, 282);
    (new wxStaticText(page, wxID_ANY, "Audio Buffer", wxPoint(80, 30)))
        ->SetForegroundColour(*wxWHITE);
    wxArrayString sizes;
    // These are offered sizes only; whatever the field holds is read as a number in
    // OnAudioBufferText.
    for (const char* size : AUDIO_BUFFERS) sizes.Add(size);
    audioBufferBox =
        new wxComboBox(page, ID_AUDIO_BUFFER, "", wxPoint(80, 48), wxSize(125, 30), sizes);
    DeviceDialogLook::Colour(audioBufferBox);
    midiThruBox = AddCheckBox(page, ID_MIDI_THRU, "Midi Thru", wxPoint(10, 80));
    (new wxStaticText(page, wxID_ANY, "Midi Input Channels", wxPoint(10, 110)))
        ->SetForegroundColour(*wxWHITE);
    // Each channel number stands over its box, in a font small enough for the row.
    const wxFont small(wxFontInfo(7).Family(wxFONTFAMILY_SWISS));
    for (int k = 0; k < CHANNELS; ++k) {
        // Channel k + 1 sits at x 10 + 15k, so channel 1 is at 10 and channel 16 at 235, each
        // number centred in a 15-wide cell over its box.
        auto* number = new wxStaticText(page, wxID_ANY, wxString::Format("%d", k + 1),
                                        wxPoint(10 + 15 * k, 125), wxSize(15, 12),
                                        wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        number->SetFont(small);
        number->SetForegroundColour(*wxWHITE);
    }
    // Every channel box shares ID_MIDI_CHANNEL, so OnChannel cannot tell which one was clicked and
    // rereads all sixteen.
    for (int k = 0; k < CHANNELS; ++k)
        channelBoxes[k] = new wxCheckBox(page, ID_MIDI_CHANNEL, "", wxPoint(10 + 15 * k, 140));
    safetyBox = AddNumberBox(page, ID_RETRIGGER_SAFETY, wxPoint(15, 180), wxSize(30, 15),
                             "Retrigger Safety", 1, 20, 5);
    thresholdBox = AddNumberBox(page, ID_RETRIGGER_THRESHOLD, wxPoint(15, 200), wxSize(30, 15),
                                "Retrigger Learn Threshold", 1, 250, 150);
    flamBox =
        AddNumberBox(page, ID_FLAM, wxPoint(15, 220), wxSize(30, 15), "Flam Adjustment", 0, 127, 5);
    rollBox = AddNumberBox(page, ID_ROLL, wxPoint(15, 240), wxSize(30, 15), "Roll Adjustment", 0,
                           127, 15);
    (new wxStaticText(page, wxID_ANY, "Samples Folder", wxPoint(20, 270)))
        ->SetForegroundColour(*wxWHITE);
    samplesText = AddTextField(page, ID_SAMPLES_FOLDER, wxPoint(20, 290));
    DeviceDialogLook::AddButton(page, ID_SAMPLES_BROWSE, "...", wxPoint(230, 280), wxSize(40, 27));
}

void OptionsDialog::BuildJoystickPage() {
    wxWindow* page = AddPage("joystick", "Joystick", ID_PAGE_JOYSTICK, 140, 282);
    const wxSize size(40, 15);
    // Range 1 to 10; a change reopens the devices in OnNumberBox.
    pollBox = AddNumberBox(page, ID_POLL_SPEED, wxPoint(5, 20), size, "JoyStick Polling Speed", 1,
                           10, JoystickDevices::DEFAULT_POLL_SPEED);
    for (int axis = 0; axis < AXES; ++axis) {
        // Rows are 20 pixels apart starting at y 40, so axis 0 (X) is at 40 and axis 5 (V) at 140,
        // with the min box on the left and the max box on the right.
        const int y = 40 + 20 * axis;
        const wxString letter(AXIS_LETTERS[axis]);
        // Box IDs follow the axis number, so OnNumberBox recovers the axis by subtraction.
        minBoxes[axis] = AddNumberBox(page, ID_MIN_X + axis, wxPoint(10, y), size,
                                      "Min " + letter + " Axes", 0, 65000, 0);
        maxBoxes[axis] = AddNumberBox(page, ID_MAX_X + axis, wxPoint(150, y), size,
                                      "Max " + letter + " Axes", 0, 65000, 65000);
    }
    // Detect shows outside calibration; Reset, Ok and Cancel below it show only during
    // calibration.
    calibrateButton = DeviceDialogLook::AddButton(page, ID_CALIBRATE, "Detect", wxPoint(100, 200),
                                                  wxSize(66, 27));
    resetButton = DeviceDialogLook::AddButton(page, ID_CALIBRATION_RESET, "Reset", wxPoint(25, 350),
                                              wxSize(66, 27));
    applyButton = DeviceDialogLook::AddButton(page, ID_CALIBRATION_APPLY, "Ok", wxPoint(100, 350),
                                              wxSize(66, 27));
    calibrationCancelButton = DeviceDialogLook::AddButton(page, ID_CALIBRATION_CANCEL, "Cancel",
                                                          wxPoint(175, 350), wxSize(66, 27));
}

// ---- Pages, values, backup ----

void OptionsDialog::ShowPage(const wxString& page) {
    pages.Show(page);
}

void OptionsDialog::UpdateControls() {
    // A byte option shows as checked when it is not zero.
    if (owners.splashScreen) splashBox->SetValue(*owners.splashScreen != 0);
    if (owners.toolTips) toolTipsBox->SetValue(*owners.toolTips != 0);
    metersBox->SetValue(store.meters);
    liveModeBox->SetValue(store.liveMode);
    midiThruBox->SetValue(store.midiThru);
    if (owners.startupFolder && owners.startupFile)
        startupText->ChangeValue(*owners.startupFolder + *owners.startupFile);
    // Without the folder call, the field is emptied.
    samplesText->ChangeValue(owners.samplesFolder ? owners.samplesFolder() : wxString());
    mouseBox->SetValue(wxString::Format("%d", store.mouseSensitivity));
    safetyBox->SetValue(wxString::Format("%d", store.retriggerSafty));
    thresholdBox->SetValue(wxString::Format("%d", store.retriggerThreshold));
    flamBox->SetValue(wxString::Format("%d", store.flamAdjustment));
    rollBox->SetValue(wxString::Format("%d", store.rollAdjustment));
    if (owners.audio)
        audioBufferBox->ChangeValue(wxString::Format("%d", owners.audio->audioBuffer));
    // Box k - 1 shows channel k; the store's channel array is used from 1 to 16, and index 0 is
    // not touched here.
    for (int k = 1; k <= CHANNELS; ++k) channelBoxes[k - 1]->SetValue(store.midiInputChannels[k]);
    if (owners.joystick) {
        pollBox->SetValue(wxString::Format("%d", owners.joystick->joystickPollSpeed));
        // The device's current limits are shown, not the backup.
        std::array<int, AXES> mins{}, maxs{};
        for (int axis = 0; axis < AXES; ++axis) {
            mins[axis] = owners.joystick->GetJoyMin(axis);
            maxs[axis] = owners.joystick->GetJoyMax(axis);
        }
        ShowAxisLimits(mins, maxs);
    }
}

void OptionsDialog::BackupValues() {
    CopyValues(Copy::TAKE);
}

void OptionsDialog::RestoreValues() {
    CopyValues(Copy::PUT_BACK);
    // Putting the flag back alone would not switch tool tips, so they are applied to match it
    // here.
    ApplyToolTips();
}

// The one list of the options this window keeps aside: Ok takes every value
// into the backup, Cancel puts every value back, so an option added here is
// kept and put back alike.
void OptionsDialog::CopyValues(Copy way) {
    const bool take = way == Copy::TAKE;
    // A value its owner holds as a field.
    const auto pass = [take](auto& live, auto& kept) {
        if (take)
            kept = live;
        else
            live = kept;
    };
    // A value its owner reads and sets through calls.
    const auto passThrough = [take](auto& kept, const auto& get, const auto& set) {
        if (take)
            kept = get();
        else
            set(kept);
    };
    // Options held by the optional owners are copied only when the owner exists, with the same
    // guards as UpdateControls.
    Values& b = backup;
    if (owners.splashScreen) pass(*owners.splashScreen, b.splashScreen);
    if (owners.toolTips) pass(*owners.toolTips, b.toolTips);
    if (owners.startupFolder) pass(*owners.startupFolder, b.startupFolder);
    if (owners.startupFile) pass(*owners.startupFile, b.startupFile);
    pass(store.meters, b.meters);
    // Windows already built stay; only the state goes back.
    pass(store.liveMode, b.liveMode);
    pass(store.midiThru, b.midiThru);
    pass(store.mouseSensitivity, b.mouseSensitivity);
    pass(store.retriggerSafty, b.retriggerSafty);
    pass(store.retriggerThreshold, b.retriggerThreshold);
    pass(store.flamAdjustment, b.flamAdjustment);
    pass(store.rollAdjustment, b.rollAdjustment);
    // Channels 1 to 16 only, as everywhere in this window.
    for (int k = 1; k <= CHANNELS; ++k) pass(store.midiInputChannels[k], b.midiInputChannels[k]);
    if (AudioDevices* audio = owners.audio)
        passThrough(
            b.audioBuffer, [audio] { return audio->audioBuffer; },
            [audio](int size) {
                // An unchanged size is not reapplied, so putting back an untouched backup reopens
                // nothing.
                if (audio->audioBuffer == size) return;
                // The inputs open again as chosen, then every stream with the old size.
                audio->ReopenInputs(audio->inputNames);
                audio->SetAudioBuffer(size);
            });
    // The folder passes only when both calls exist, since taking needs the getter and putting back
    // needs the setter.
    if (owners.samplesFolder && owners.setSamplesFolder)
        passThrough(b.samplesFolder, owners.samplesFolder, owners.setSamplesFolder);
    if (JoystickDevices* joystick = owners.joystick) {
        // Poll speed is a plain field; OnCancel reopens the devices afterwards so they use the
        // restored speed.
        pass(joystick->joystickPollSpeed, b.pollSpeed);
        // Limits pass one axis per call, with the device and the axis captured by value in each
        // lambda.
        for (int axis = 0; axis < AXES; ++axis)
            passThrough(
                b.axisMin[axis], [joystick, axis] { return joystick->GetJoyMin(axis); },
                [joystick, axis](int limit) { joystick->SetJoyMin(axis, limit); });
        for (int axis = 0; axis < AXES; ++axis)
            passThrough(
                b.axisMax[axis], [joystick, axis] { return joystick->GetJoyMax(axis); },
                [joystick, axis](int limit) { joystick->SetJoyMax(axis, limit); });
    }
}

void OptionsDialog::ApplyToolTips() {
    // Tool tips are off when there is no tool-tip owner.
    ToolTips::Enable(owners.toolTips && *owners.toolTips != 0);
}

void OptionsDialog::ApplyStartupText(const wxString& text) {
    // Without both owner strings, the text is dropped.
    if (!owners.startupFolder || !owners.startupFile) return;
    // An empty field clears both folder and file, leaving no start-up file.
    if (text.empty()) {
        owners.startupFolder->clear();
        owners.startupFile->clear();
        return;
    }
    const wxString separator = wxFileName::GetPathSeparator();
    // Splits at the last separator and keeps that separator on the folder. With "/" as separator,
    // "kits/rock.kvd" gives folder "kits/" and file "rock.kvd". "rock.kvd" alone gives folder "/"
    // and file "rock.kvd", which UpdateControls then shows as "/rock.kvd".
    const size_t last = text.find_last_of(separator);
    if (last == wxString::npos) {
        *owners.startupFolder = separator;
        *owners.startupFile = text;
    } else {
        *owners.startupFolder = text.substr(0, last + 1);
        *owners.startupFile = text.substr(last + 1);
    }
}

// ---- Calibration ----

bool OptionsDialog::IsCalibrating() const {
    // Calibration is on exactly while Detect is hidden, because ShowCalibrationButtons always
    // shows Detect and the other three buttons the opposite way.
    return !calibrateButton->IsShown();
}

void OptionsDialog::ShowCalibrationButtons(bool calibrating) {
    calibrateButton->Show(!calibrating);
    resetButton->Show(calibrating);
    applyButton->Show(calibrating);
    calibrationCancelButton->Show(calibrating);
}

void OptionsDialog::ShowAxisLimits(const std::array<int, AXES>& mins,
                                   const std::array<int, AXES>& maxs) {
    for (int axis = 0; axis < AXES; ++axis)
        minBoxes[axis]->SetValue(wxString::Format("%d", mins[axis]));
    for (int axis = 0; axis < AXES; ++axis)
        maxBoxes[axis]->SetValue(wxString::Format("%d", maxs[axis]));
}

void OptionsDialog::LeaveCalibration() {
    ShowCalibrationButtons(false);
    // Stops the device's calibration but leaves the limits as they are, for the caller to keep or
    // put back.
    if (owners.joystick) owners.joystick->StopCalibration();
}

void OptionsDialog::OnCalibrate(GButtonEvent&) {
    // Without a device nothing changes, not even the buttons.
    if (!owners.joystick) return;
    ShowCalibrationButtons(true);
    JoystickDevices& joystick = *owners.joystick;
    joystick.StartCalibration();
    // Open limits while the extremes are found; each shown extreme becomes the limit.
    for (int axis = 0; axis < AXES; ++axis) {
        joystick.SetJoyMin(axis, 0);
        // The boxes start at what the device has observed so far; the calibration view set in the
        // constructor writes later values into the same boxes.
        minBoxes[axis]->SetValue(wxString::Format("%d", joystick.ObservedMin(axis)));
    }
    for (int axis = 0; axis < AXES; ++axis) {
        joystick.SetJoyMax(axis, JoystickDevices::CALIBRATION_START_MIN);
        maxBoxes[axis]->SetValue(wxString::Format("%d", joystick.ObservedMax(axis)));
    }
}

void OptionsDialog::OnCalibrationReset(GButtonEvent&) {
    if (!owners.joystick) return;
    // After the device's reset the boxes show its observed values again, and calibration mode
    // continues.
    owners.joystick->ResetCalibration();
    std::array<int, AXES> mins{}, maxs{};
    for (int axis = 0; axis < AXES; ++axis) {
        mins[axis] = owners.joystick->ObservedMin(axis);
        maxs[axis] = owners.joystick->ObservedMax(axis);
    }
    ShowAxisLimits(mins, maxs);
}

void OptionsDialog::OnCalibrationApply(GButtonEvent&) {
    // The buttons return to Detect even when there is no device.
    ShowCalibrationButtons(false);
    if (!owners.joystick) return;
    for (int axis = 0; axis < AXES; ++axis) {
        // The boxes decide the limits, so a value typed in during calibration wins. Writing the
        // limits into the backup as well means a later Cancel keeps them.
        backup.axisMin[axis] = static_cast<int>(ReadNumber(minBoxes[axis]->GetValue()));
        owners.joystick->SetJoyMin(axis, backup.axisMin[axis]);
    }
    for (int axis = 0; axis < AXES; ++axis) {
        backup.axisMax[axis] = static_cast<int>(ReadNumber(maxBoxes[axis]->GetValue()));
        owners.joystick->SetJoyMax(axis, backup.axisMax[axis]);
    }
    owners.joystick->StopCalibration();
}

void OptionsDialog::OnCalibrationCancel(GButtonEvent&) {
    // Limits go back to the backup, which holds the values from the last OK or calibration Apply.
    LeaveCalibration();
    if (!owners.joystick) return;
    for (int axis = 0; axis < AXES; ++axis) owners.joystick->SetJoyMin(axis, backup.axisMin[axis]);
    for (int axis = 0; axis < AXES; ++axis) owners.joystick->SetJoyMax(axis, backup.axisMax[axis]);
    ShowAxisLimits(backup.axisMin, backup.axisMax);
}

// ---- Events ----

void OptionsDialog::OnPage(GButtonEvent& event) {
    // The tab's ID picks which page is shown.
    pages.ShowByButton(event.GetId());
}

void OptionsDialog::OnOk(GButtonEvent&) {
    // Calibration stops first, so the limits taken into the backup are the ones the device holds
    // at that moment.
    LeaveCalibration();
    BackupValues();
    // The window is hidden, not destroyed, because it is built once and shown again.
    Hide();
}

void OptionsDialog::OnCancel(GButtonEvent&) {
    LeaveCalibration();
    // The owners get the backup values first; then the controls are refilled from those values.
    RestoreValues();
    UpdateControls();
    // The devices open again with the polling speed put back.
    if (owners.joystick) owners.joystick->Reopen();
    Hide();
}

void OptionsDialog::OnClose(wxCloseEvent&) {
    // The close box runs the full Cancel. The close event is not skipped, so the window is hidden
    // rather than destroyed.
    GButtonEvent cancel;
    OnCancel(cancel);
}

void OptionsDialog::OnCheck(wxCommandEvent& event) {
    const bool on = event.IsChecked();
    switch (event.GetId()) {
        case ID_SPLASH:
            // Byte options store 1 or 0.
            if (owners.splashScreen) *owners.splashScreen = on ? 1 : 0;
            break;
        case ID_TOOL_TIPS:
            if (owners.toolTips) *owners.toolTips = on ? 1 : 0;
            ApplyToolTips();
            break;
        case ID_METERS:
            store.meters = on;
            break;
        case ID_LIVE_MODE:
            // When a preload call exists, that call owns the state; the store is written here only
            // when there is no such call.
            if (owners.preloadSettingsWindows)
                owners.preloadSettingsWindows(on);
            else
                store.liveMode = on;
            break;
        case ID_MIDI_THRU:
            store.midiThru = on;
            break;
        default:
            event.Skip();
    }
}

void OptionsDialog::OnChannel(wxCommandEvent&) {
    // Rereads all sixteen boxes into channels 1 to 16, whichever box was clicked.
    for (int k = 1; k <= CHANNELS; ++k)
        store.midiInputChannels[k] = channelBoxes[k - 1]->GetValue();
}

void OptionsDialog::OnStartupText(wxCommandEvent&) {
    // Runs on every text change, including the SetValue in OnStartupBrowse, so the owners follow
    // each edit.
    ApplyStartupText(startupText->GetValue());
}

void OptionsDialog::OnAudioBufferText(wxCommandEvent&) {
    if (owners.audio)
        owners.audio->SetAudioBuffer(static_cast<int>(ReadNumber(audioBufferBox->GetValue())));
}

void OptionsDialog::OnStartupBrowse(GButtonEvent&) {
    // The chooser opens in the "Kits" subfolder of the program folder, joined with the platform
    // separator.
    const wxString kits = wxFileName(owners.programFolder, "").GetPathWithSep() + "Kits";
    const ModalAnswer answer = ModalService::ShowFileDialog(
        this, "Load Track On Startup", kits, "", "Korvadin Data (*.kvd)|*.kvd",
        wxFD_OPEN | wxFD_FILE_MUST_EXIST, "filedlg");
    // A cancelled chooser empties the field, which clears the start-up kit.
    startupText->SetValue(answer.Confirmed() ? answer.GetPath() : wxString());
}

void OptionsDialog::OnSamplesBrowse(GButtonEvent&) {
    const ModalAnswer answer =
        ModalService::ShowDirDialog(this, "Choose the sample folder", samplesText->GetValue());
    // A cancelled folder chooser leaves both the field and the folder unchanged.
    if (!answer.Confirmed()) return;
    // ChangeValue raises no text event, so the owner is set directly below instead.
    samplesText->ChangeValue(answer.directory);
    if (owners.setSamplesFolder) owners.setSamplesFolder(answer.directory);
}

void OptionsDialog::OnNumberBox(GNumberBoxEvent& event) {
    auto* box = static_cast<GNumberBox*>(event.GetEventObject());
    // The box's text is read base 10; text that is not a number gives 0.
    const int value = static_cast<int>(ReadNumber(box->GetValue()));
    // As a worked example, ID 224 is ID_MAX_X + 2, so it sets the Z maximum, and ID 235 is
    // ID_MIN_X + 2, so it sets the Z minimum.
    const int id = event.GetId();
    // Store options are checked first; every remaining ID belongs to the joystick and is dropped
    // when no device exists.
    if (id == ID_MOUSE_SENSITIVITY)
        store.mouseSensitivity = value;
    else if (id == ID_RETRIGGER_SAFETY)
        store.retriggerSafty = value;
    else if (id == ID_RETRIGGER_THRESHOLD)
        store.retriggerThreshold = value;
    else if (id == ID_FLAM)
        store.flamAdjustment = value;
    else if (id == ID_ROLL)
        store.rollAdjustment = value;
    else if (!owners.joystick)
        return;
    else if (id == ID_POLL_SPEED) {
        // A new speed takes effect by reopening the devices.
        owners.joystick->joystickPollSpeed = value;
        owners.joystick->Reopen();
    } else if (id >= ID_MIN_X && id < ID_MIN_X + AXES)
        owners.joystick->SetJoyMin(id - ID_MIN_X, value);
    else if (id >= ID_MAX_X && id < ID_MAX_X + AXES)
        owners.joystick->SetJoyMax(id - ID_MAX_X, value);
}

void OptionsDialog::OnLeftDown(wxMouseEvent& event) {
    // A click on the background takes focus away from any field being edited; Skip lets the
    // click's default handling go on.
    okButton->SetFocus();
    event.Skip();
}
