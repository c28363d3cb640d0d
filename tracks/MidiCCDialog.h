#pragma once
// The settings window of a MidiCC (controller) track, in three pages:
// "input" (the learned input and the drum type), "pedalEvents" (the
// pedal-down note) and "output" (controller number, channel, limits,
// reverse). Every control writes straight into the live track, so the next
// value that comes in already uses it; OK keeps the edits, Cancel and the
// close box put back those of the last OK. Built hidden, once per strip,
// then only shown and hidden; it goes with its strip.

#include "tracks/DialogLearn.h"
#include "tracks/MidiCCSettings.h"
#include "tracks/SettingsBackup.h"
#include "tracks/TrackSettingsDialog.h"
#include "widgets/PageTabs.h"

#include <array>

class GButton;
class GButtonEvent;
class GNumberBox;
class GNumberBoxEvent;
class MidiCC;
class TrackRecord;
class wxCheckBox;
class wxComboBox;
class wxStaticBitmap;
class wxStaticText;

class MidiCCDialog : public TrackSettingsDialog {
public:
    enum {
        ID_LEARN = 202,
        ID_OK = 203,
        ID_CANCEL = 204,
        ID_PAGE_INPUT = 205,
        ID_PAGE_OUTPUT = 206,
        ID_MIDI_NOTE = 211,
        ID_MIDI_CHANNEL = 212,
        ID_LIMITER_LOW = 217,
        ID_LIMITER_HIGH = 218,
        ID_REVERSE_CC = 219,
        ID_PAGE_PEDAL_EVENTS = 220,
        ID_PEDAL_EVENT = 221,
        ID_PEDAL_THRESHOLD = 222,
        ID_PEDAL_NOTE = 223,
        ID_PEDAL_VOLUME = 224,
        ID_PEDAL_SPEED_INTENSITY = 225,
        ID_DRUM_TYPE = 1000,
    };
    static constexpr int WIDTH = 430;
    static constexpr int HEIGHT = 510;

    explicit MidiCCDialog(MidiCC* strip);
    ~MidiCCDialog() override;

    // "input", "pedalEvents" or "output".
    void ShowPage(const wxString& page);
    const wxString& CurrentPage() const { return pages.Current(); }

    // Every control from the track (number boxes through their text, so each
    // value passes through its box's handler again), or from the backup.
    void UpdateControls();
    void UpdateControlsFromBackup();
    void BackupValues();
    void RestoreValues();
    // Shows the device picture of the track's input; hideAll hides all four.
    void UpdateInputImage(bool hideAll);
    // The track was read anew (a kit loaded after the window was built
    // ahead): the window shows it and returns to it on Cancel.
    void ReloadFromTrack() override;
    // Shown from hidden: the window shows what the track holds now and
    // returns to it on Cancel.
    bool Show(bool show = true) override;

    bool IsLearning() const { return learn.IsRunning(); }
    MidiCCSettings Backup() const { return MidiCCSettings::Of(backup.Values()); }
    bool IsPictureShown(InputPicture kind) const;
    wxString DeviceText() const;
    wxString ChannelText() const;

private:
    void BuildFrame();
    wxWindow* AddPage(const wxString& name, const wxString& label, int id, int y);
    void BuildInputPage();
    void BuildPedalPage();
    void BuildOutputPage();
    GNumberBox* AddNumberBox(wxWindow* page, int id, const wxPoint& at, int width,
                             const wxString& label, int labelX, int min, int max, int defaultValue);
    wxCheckBox* AddCheckBox(wxWindow* page, int id, const wxString& label, const wxPoint& at);
    void ShowSettings(const MidiCCSettings& values);
    // Writes into the track under the engine lock (the engine reads it on
    // its own threads); nothing when the track store is gone.
    template <typename Change>
    void Write(Change change);
    TrackRecord* Record() const;

    void OnPage(GButtonEvent& event);
    void OnDrumType(wxCommandEvent& event);
    void OnLearn(GButtonEvent& event);
    void OnLearned(const LearnEvent& result);
    void OnOk(GButtonEvent& event);
    void OnCancel(GButtonEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnNumberBox(GNumberBoxEvent& event);
    void OnLimiterLow(GNumberBoxEvent& event);
    void OnLimiterHigh(GNumberBoxEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    MidiCC* strip;
    SettingsBackup backup;
    DialogLearn learn;
    PageTabs pages;
    wxWindow* inputPage = nullptr;
    GButton* okButton = nullptr;
    GButton* learnButton = nullptr;
    wxStaticText* deviceLabel = nullptr;
    wxStaticText* channelLabel = nullptr;
    wxComboBox* drumTypeBox = nullptr;
    // By InputPicture, None left empty.
    std::array<wxStaticBitmap*, 5> pictures{};
    GNumberBox *midiNoteBox = nullptr, *midiChannelBox = nullptr;
    GNumberBox *lowBox = nullptr, *highBox = nullptr;
    GNumberBox *thresholdBox = nullptr, *pedalNoteBox = nullptr;
    GNumberBox *pedalVolumeBox = nullptr, *speedBox = nullptr;
    wxCheckBox *reverseBox = nullptr, *pedalBox = nullptr;
};
