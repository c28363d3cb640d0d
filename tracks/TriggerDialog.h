#pragma once
// The settings window of one Trigger track: the inputs of up to three zones,
// the drum type, pre-gain, retrigger suppression, dynamics and velocity
// curve, the output mode with its note tables and the multi-zone settings.
// Every control writes the live record at once, so that the next hit uses
// the new value; a backup of the same settings lets Cancel and the close box
// put back the state of the last Ok. The strip builds it hidden and then
// only shows and hides it; it goes with its strip.

#include "tracks/DialogLearn.h"
#include "tracks/SlotEditor.h"
#include "tracks/TrackEdit.h"
#include "tracks/TrackSettingsDialog.h"
#include "tracks/SettingsBackup.h"

#include <array>
#include <functional>
#include <vector>

class GButton;
class GButtonEvent;
class GCurve;
class GCurveEvent;
class GKnob;
class GKnobEvent;
class GNumberBox;
class GNumberBoxEvent;
class GSlider;
class GSliderEvent;
class TrackStrip;
class TriggerDialog;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;
class wxThreadEvent;

// The two velocity views the window opens; an empty one leaves its button
// without effect.
struct TriggerDialogHooks {
    // Shows the full velocity window of the dialog's track and current zone
    // modally over the dialog; returns once that window has gone.
    std::function<void(TriggerDialog& dialog)> velocityDialog;
    // The velocity and position average view of the dialog's track, built
    // on the first press and then only shown.
    std::function<wxWindow*(TriggerDialog& dialog)> velToPosAvgDlg;
};

class TriggerDialog : public TrackSettingsDialog {
public:
    enum {
        ID_PRE_GAIN = 106,
        ID_LEARN = 202,
        ID_OK = 203,
        ID_CANCEL = 204,
        ID_PAGE_INPUT = 205,
        ID_PAGE_OUTPUT = 206,
        ID_ZONES = 207,
        ID_ZONE_1 = 208,  // to 210
        ID_MIDI_NOTE = 211,
        ID_MIDI_CHANNEL = 212,
        ID_RETRIGGER_TIME = 214,
        ID_WAIT_TIME = 219,
        ID_NOTE_OFF = 220,
        ID_ANTI_MACHINE_GUN = 221,
        ID_ALTERNATING_FIRST_NOTE = 225,  // to 234
        ID_ALTERNATING_RESET = 235,
        ID_PAGE_DYNAMICS = 236,
        ID_CURVE = 237,
        ID_CC_VELOCITY_NOTE = 238,
        ID_PAGE_MULTI_ZONE = 239,
        ID_PAGE_RETRIGGER = 240,
        ID_RETRIGGER_DETECT = 241,
        ID_RETRIGGER_RESET = 242,
        ID_RETRIGGER_OK = 243,
        ID_RETRIGGER_CANCEL = 244,
        ID_ZONE_PRIORITY_1 = 245,  // to 247
        ID_ZONE_GRAVITY_1 = 248,   // to 250
        ID_LAST_ZONE_RIM = 251,
        ID_CC_OUTPUT = 252,
        ID_CC_OUTPUT_CHANNEL = 253,
        ID_CC_OUTPUT_NOTE = 254,
        ID_COMPRESSOR = 255,
        ID_CUT_OFF = 256,
        ID_BASIC_OUTPUT = 257,
        ID_ALTERNATING_OUTPUT = 258,
        ID_CC_CONTROLLED_OUTPUT = 259,
        ID_VELOCITY_CONTROLLED_OUTPUT = 260,
        ID_CC_CONTROL_NOTE = 261,
        ID_FULL_VELOCITY = 262,
        ID_ALTERNATING_CHECK = 300,
        ID_CC_CHECK = 310,
        ID_CC_FIRST_NOTE = 320,  // to 329
        ID_CC_OUTPUT_LIMITER_HIGH = 331,
        ID_CC_OUTPUT_LIMITER_LOW = 332,
        ID_VELOCITY_CHECK = 330,
        ID_CC_CONTROLLED_VELOCITY = 337,
        ID_VELOCITY_FIRST_NOTE = 340,  // to 349
        ID_CC_THRESHOLDS = 400,
        ID_VELOCITY_THRESHOLDS = 401,
        ID_ALTERNATING_RANDOM = 402,
        ID_ZONE_CONTROLLED_OUTPUT = 450,
        ID_ZONE_CHECK = 451,
        ID_ZONE_FIRST_NOTE = 452,  // to 461
        ID_ZONE_THRESHOLDS = 462,
        ID_LOW_PERCENT = 500,
        ID_HIGH_PERCENT = 501,
        ID_VELOCITY_BALANCE = 600,
        ID_AVERAGE = 601,
        ID_WAIT_DETECT = 605,
        ID_WAIT_RESET = 606,
        ID_WAIT_OK = 607,
        ID_WAIT_CANCEL = 608,
        ID_CROSSTALK = 700,
        ID_SEQUENCE_OUTPUT = 701,
        ID_SEQUENCE_FILE = 703,
        ID_SEQUENCE_OVERLAP = 704,
        ID_DRUM_TYPE = 1000,
    };

    TriggerDialog(TrackStrip& owner, TriggerDialogHooks hooks = {});
    ~TriggerDialog() override;

    void BackupValues();
    void RestoreValues();
    // The controls from the record, for the current zone; no control sends
    // an event while it is set.
    void UpdateControls();
    // The same from the restored backup, back on zone 1.
    void UpdateControlsFromBackup();
    void ShowPage(const wxString& name);
    // The zone tabs, the Multi Zone page and the zone-controlled output from
    // the Zones choice; zone 1 becomes current.
    void UpdateZoneControls();
    void UpdateInputImage(bool hideAll);
    // The output flags from the radios, and the sub-panel of the mode.
    void SetOutputMode();
    // The record was given new values after the window was built (a kit read
    // into the track): they are shown and become the backup.
    void ReloadFromTrack() override;
    // A timing value the engine learned for this track (retrigger time of
    // zone 0..2, or the wait time).
    void ShowLearnedValue(int kind, int zone, int value) override;

    TrackStrip& strip;
    int currentZone = 0;

    // For the windows it opens and for tests.
    const SettingsBackup& Backup() const { return backup; }
    const wxString& CurrentPage() const { return currentPage; }
    // Each built when first asked for (see Editor).
    SlotEditor* AlternatingEditor() { return Editor(TriggerRules::OutputMode::Alternating); }
    SlotEditor* CCEditor() { return Editor(TriggerRules::OutputMode::CCControlled); }
    SlotEditor* VelocityEditor() { return Editor(TriggerRules::OutputMode::VelocityControlled); }
    SlotEditor* ZoneEditor() { return Editor(TriggerRules::OutputMode::ZoneControlled); }
    wxWindow* OutputPanelShown() const;
    bool IsLearning() const { return learn.IsRunning(); }
    wxStaticText* DeviceLabel() const { return deviceLabel; }
    wxStaticText* ChannelLabel() const { return channelLabel; }
    wxTextCtrl* SequenceText() const { return sequenceText; }
    // The wait-time detection row: Detect, then Reset, Ok and Cancel.
    GButton* WaitDetectButton() const { return waitDetect; }
    const std::array<GButton*, 3>& WaitRow() const { return waitRow; }
    wxStaticBitmap* InputPicture(int kind) const { return inputPictures[kind]; }
    GButton* ZoneTab(int zone) const { return zoneTabs[zone].button; }
    wxStaticBitmap* ZoneTabSelected(int zone) const { return zoneTabs[zone].selected; }
    GButton* PageTab(const wxString& name) const;
    wxWindow* Page(const wxString& name) const;

private:
    struct Tab {
        wxString name;
        GButton* button = nullptr;
        wxStaticBitmap* selected = nullptr;
        wxWindow* panel = nullptr;
    };
    // A number box or check box that stores one field as shown.
    template <class T>
    struct Field {
        int id;
        T (TrackRecord::*zoned)[TrackRecord::ZONES];
        T TrackRecord::*single;
        int fixedZone;  // -1: the current zone
        // Record is TrackRecord or const TrackRecord: the field comes back
        // writable or read-only to match.
        template <class Record>
        auto& In(Record& record, int zone) const {
            if (single) return record.*single;
            return (record.*zoned)[fixedZone >= 0 ? fixedZone : zone];
        }
    };

    // Building (TriggerDialogPages.cpp).
    void BuildFrame();
    wxWindow* AddPage(int index, const wxString& name, const wxString& label, int id, int y);
    void BuildInputPage(wxWindow* page);
    void BuildRetriggerPage(wxWindow* page);
    void BuildDynamicsPage(wxWindow* page);
    void BuildOutputPage(wxWindow* page);
    void BuildOutputPanels(wxWindow* page);
    // The slot editor of an output mode from Alternating to ZoneControlled,
    // built and filled from the record on the first call.
    SlotEditor* Editor(TriggerRules::OutputMode mode);
    SlotEditor* BuildEditor(TriggerRules::OutputMode mode);
    void BuildMultiZonePage(wxWindow* page);
    GNumberBox* AddNumber(wxWindow* parent, int id, const wxPoint& at, const wxString& label,
                          int min, int max, int defaultValue, int labelX = -1);
    wxCheckBox* AddCheck(wxWindow* parent, int id, const wxString& label, const wxPoint& at);
    GButton* AddButton(wxWindow* parent, int id, const wxString& label, const wxPoint& at,
                       const wxSize& size);
    wxStaticText* AddValueLabel(wxWindow* parent, const wxPoint& at);
    GSlider* AddDynamicsSlider(wxWindow* parent, int id, const wxPoint& at, const wxSize& track,
                               const wxString& caption, bool reddish);
    void BindControls();

    // Filling.
    void FillFrom(const TrackRecord& record);
    // The number and check boxes of the fields, those inside `within` only
    // when it is given.
    void FillFields(const TrackRecord& record, const wxWindow* within = nullptr);
    void ShowZoneTabs(int zoneCount);
    void ShowDetectRow(GButton* detect, const std::array<GButton*, 3>& row, bool detecting);
    void SetCurveFrom(const TrackRecord& record);
    // velocityCurve of the zone from the curve editor's table.
    void WriteCurveTable(TrackRecord& record) const;
    // Ok and close: every learn and detection of this window ends.
    void EndLearning();

    void OnPage(GButtonEvent& event);
    void OnZoneTab(GButtonEvent& event);
    void OnOk(GButtonEvent& event);
    void OnCancel(GButtonEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnZones(wxCommandEvent& event);
    void OnDrumType(wxCommandEvent& event);
    void OnNumber(GNumberBoxEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnRadio(wxCommandEvent& event);
    void OnKnob(GKnobEvent& event);
    void OnDynamicsSlider(GSliderEvent& event);
    void OnPercentSlider(GSliderEvent& event);
    void OnCurve(GCurveEvent& event);
    void OnLearnButton(GButtonEvent& event);
    void OnLearned(const LearnEvent& result);
    void OnRetriggerRow(GButtonEvent& event);
    void OnWaitRow(GButtonEvent& event);
    void OnFullVelocity(GButtonEvent& event);
    void OnAverage(wxCommandEvent& event);
    void OnSequenceFile(GButtonEvent& event);
    void OnBackgroundDown(wxMouseEvent& event);
    void OnPageDown(wxMouseEvent& event);

    TrackEdit edit;
    TriggerDialogHooks hooks;
    SettingsBackup backup;
    wxString currentPage;
    DialogLearn learn{*this, [this](const LearnEvent& result) { OnLearned(result); }};
    bool retriggerDetecting = false;
    bool waitDetecting = false;

    std::array<Tab, 5> pages;
    std::array<Tab, 3> zoneTabs;
    GButton* okButton = nullptr;
    GButton* learnButton = nullptr;
    wxStaticText *deviceLabel = nullptr, *channelLabel = nullptr, *gainLabel = nullptr;
    std::array<wxStaticBitmap*, 4> inputPictures{};  // keyboard, audio, midi, joystick
    wxChoice *drumChoice = nullptr, *zonesChoice = nullptr;
    GKnob* gainKnob = nullptr;
    GButton* retriggerDetect = nullptr;
    std::array<GButton*, 3> retriggerRow{};  // reset, ok, cancel
    GButton* waitDetect = nullptr;
    std::array<GButton*, 3> waitRow{};
    GCurve* curve = nullptr;
    GSlider *compressor = nullptr, *cutOff = nullptr, *lowPercent = nullptr, *highPercent = nullptr;
    // compressor high, cut-off high, compressor low, cut-off low, low %, high %
    std::array<wxStaticText*, 6> dynamicsLabels{};
    std::array<wxRadioButton*, 6> outputRadios{};
    // One per mode, in radio order; a slot editor's is null until it is built.
    std::array<wxWindow*, 6> outputPanels{};
    wxWindow* outputPage = nullptr;
    wxTextCtrl* sequenceText = nullptr;
    // The slot editors' tables, by output mode; an editor is built only
    // when its mode is first shown (or asked for): most tracks never use
    // one, and their dozens of controls made up half of the window's cost
    // to build and to destroy, a hundred times over for a full kit in live
    // mode.
    std::array<SlotEditor::TablesOf, 6> editorTables;
    wxWindow* averageWindow = nullptr;

    std::vector<Field<int32_t>> numberFields;
    std::vector<Field<bool>> checkFields;
};
