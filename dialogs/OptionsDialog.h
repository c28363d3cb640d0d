#pragma once
// The program-wide options in three pages ("gui", "engine", "joystick").
// Every control writes its value straight into the object that owns the
// option; OK keeps the values, Cancel and the close box put back those of the
// last OK. The "joystick" page also runs the calibration of the game-device
// axes. Built once, then only shown and hidden; it writes no file.

#include "widgets/PageTabs.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <array>
#include <functional>

class AudioDevices;
class GButton;
class GButtonEvent;
class GNumberBox;
class GNumberBoxEvent;
class JoystickDevices;
class TrackStore;
class wxCheckBox;
class wxComboBox;
class wxTextCtrl;

// Where the options live besides the track store; a null pointer or an empty
// call means the program runs without that owner.
struct OptionsOwners {
    // The main panel's start-up and look options.
    unsigned char* splashScreen = nullptr;
    unsigned char* toolTips = nullptr;
    wxString* startupFolder = nullptr;
    wxString* startupFile = nullptr;
    // Live mode: stores the state and, when switched on, builds every track's
    // settings window now (empty: only the state is stored).
    std::function<void(bool liveMode)> preloadSettingsWindows;
    AudioDevices* audio = nullptr;
    JoystickDevices* joystick = nullptr;
    // The sample library's folder.
    std::function<wxString()> samplesFolder;
    std::function<void(const wxString& folder)> setSamplesFolder;
    // The folder the program runs from (the start-up kit chooser opens its "Kits").
    wxString programFolder;
};

class OptionsDialog : public wxDialog {
public:
    enum {
        ID_OK = 203,
        ID_CANCEL = 204,
        ID_PAGE_GUI = 206,
        ID_PAGE_ENGINE = 207,
        ID_SPLASH = 208,
        ID_STARTUP_BROWSE = 209,
        ID_METERS = 210,
        ID_LIVE_MODE = 211,
        ID_AUDIO_BUFFER = 212,
        ID_MOUSE_SENSITIVITY = 213,
        ID_STARTUP_FILE = 214,
        ID_MIDI_THRU = 215,
        ID_TOOL_TIPS = 216,
        ID_MIDI_CHANNEL = 217,
        ID_POLL_SPEED = 218,
        ID_RETRIGGER_SAFETY = 220,
        ID_RETRIGGER_THRESHOLD = 221,
        ID_MAX_X = 222,  // to 227: X, Y, Z, R, U, V
        ID_PAGE_JOYSTICK = 228,
        ID_CALIBRATE = 229,
        ID_CALIBRATION_RESET = 230,
        ID_CALIBRATION_APPLY = 231,
        ID_CALIBRATION_CANCEL = 232,
        ID_MIN_X = 233,  // to 238
        ID_FLAM = 300,
        ID_ROLL = 301,
        ID_SAMPLES_BROWSE = 400,
        ID_SAMPLES_FOLDER = 401,
    };
    static constexpr int AXES = 6;
    static constexpr int CHANNELS = 16;

    OptionsDialog(TrackStore& tracks, const OptionsOwners& owners);
    ~OptionsDialog() override;

    void ShowPage(const wxString& page);
    // Every control from its option; number boxes through their text, so each
    // value passes through the box's handler again.
    void UpdateControls();
    void BackupValues();
    void RestoreValues();

    // The page shown ("gui", "engine" or "joystick").
    const wxString& CurrentPage() const { return pages.Current(); }
    bool IsCalibrating() const;
    wxCheckBox* ChannelBox(int channel) const { return channelBoxes[channel - 1]; }
    GNumberBox* AxisBox(int axis, bool maximum) const {
        return maximum ? maxBoxes[axis] : minBoxes[axis];
    }

private:
    struct Values {
        unsigned char splashScreen = 0, toolTips = 0;
        wxString startupFolder, startupFile;
        bool meters = false, liveMode = false, midiThru = false;
        int mouseSensitivity = 0, retriggerSafty = 0, retriggerThreshold = 0;
        int flamAdjustment = 0, rollAdjustment = 0;
        std::array<bool, CHANNELS + 1> midiInputChannels{};
        int audioBuffer = 0;
        wxString samplesFolder;
        int pollSpeed = 0;
        std::array<int, AXES> axisMin{}, axisMax{};
    };

    // Which way CopyValues goes: into the backup, or back out of it.
    enum class Copy { TAKE, PUT_BACK };
    void CopyValues(Copy way);

    void BuildFrame();
    void BuildGuiPage();
    void BuildEnginePage();
    void BuildJoystickPage();
    wxWindow* AddPage(const wxString& name, const wxString& label, int id, int y, int width);
    GNumberBox* AddNumberBox(wxWindow* page, int id, const wxPoint& boxAt, const wxSize& size,
                             const wxString& label, int min, int max, int defaultValue);
    wxCheckBox* AddCheckBox(wxWindow* page, int id, const wxString& label, const wxPoint& at);
    wxTextCtrl* AddTextField(wxWindow* page, int id, const wxPoint& at);
    void ShowCalibrationButtons(bool calibrating);
    void ShowAxisLimits(const std::array<int, AXES>& mins, const std::array<int, AXES>& maxs);
    void LeaveCalibration();
    void ApplyStartupText(const wxString& text);
    void ApplyToolTips();
    bool& Check(int id);

    void OnPage(GButtonEvent& event);
    void OnOk(GButtonEvent& event);
    void OnCancel(GButtonEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnChannel(wxCommandEvent& event);
    void OnStartupText(wxCommandEvent& event);
    void OnAudioBufferText(wxCommandEvent& event);
    void OnStartupBrowse(GButtonEvent& event);
    void OnSamplesBrowse(GButtonEvent& event);
    void OnNumberBox(GNumberBoxEvent& event);
    void OnCalibrate(GButtonEvent& event);
    void OnCalibrationReset(GButtonEvent& event);
    void OnCalibrationApply(GButtonEvent& event);
    void OnCalibrationCancel(GButtonEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    TrackStore& store;
    OptionsOwners owners;
    Values backup;
    PageTabs pages;
    GButton* okButton = nullptr;
    wxCheckBox *splashBox = nullptr, *toolTipsBox = nullptr, *metersBox = nullptr;
    wxCheckBox *liveModeBox = nullptr, *midiThruBox = nullptr;
    std::array<wxCheckBox*, CHANNELS> channelBoxes{};
    wxTextCtrl *startupText = nullptr, *samplesText = nullptr;
    wxComboBox* audioBufferBox = nullptr;
    GNumberBox *mouseBox = nullptr, *safetyBox = nullptr, *thresholdBox = nullptr;
    GNumberBox *flamBox = nullptr, *rollBox = nullptr, *pollBox = nullptr;
    std::array<GNumberBox*, AXES> minBoxes{}, maxBoxes{};
    GButton *calibrateButton = nullptr, *resetButton = nullptr, *applyButton = nullptr;
    GButton* calibrationCancelButton = nullptr;
};
