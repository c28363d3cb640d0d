#pragma once
// What the two kinds of track strip share: a vertical strip of 82 x 510
// pixels in the track panel that shows and edits a track's name and picture,
// opens the track's settings window, shows the track's output level on a
// meter, selects its track when it takes the keyboard focus and opens the
// strip menu on a right click. Trigger strips add a level slider. What it
// asks of the panel around it goes through its host (tracks/StripHost.h).

#include <wx/bitmap.h>
#include <wx/window.h>

class GButton;
class GButtonEvent;
class GImageSelector;
class GImageSelectorEvent;
class GMeter;
class GTextEvent;
class StripHost;
class TextEdit;
class TrackRecord;
class TrackSettingsDialog;
class TrackStore;

class TrackStrip : public wxWindow {
public:
    static constexpr int WIDTH = 82;
    static constexpr int HEIGHT = 510;
    static constexpr int SETTINGS_BUTTON_ID = 100;
    static constexpr int NAME_EDIT_ID = 107;
    static constexpr int MENU_DELETE_ID = 102;
    static constexpr int MENU_ADD_TRIGGER_ID = 103;
    static constexpr int MENU_ADD_MIDICC_ID = 104;

    ~TrackStrip() override;

    // The record now read from a kit: name, picture (and level) shown anew,
    // and by a settings window built before these values (live mode), which
    // also keeps them as its backup, so that its Cancel never puts back what
    // the track held before. Setting the name sends the name field's change,
    // which writes the same name back.
    void UpdateFromTrack();
    // An earlier track was deleted: the strip now shows track `track`; an
    // existing settings window takes the new number into its title.
    void SetTrackNumber(int track);

    // The track's record in the store.
    TrackRecord& Record() const;

    // "Track <n> Settings".
    static wxString SettingsTitle(int track);
    // The settings window of the strip's kind, asked of the host for this
    // kind, hidden; null while the program has no such windows.
    virtual TrackSettingsDialog* BuildSettingsDialog() = 0;

    TrackStore* trackStore;  // null once the store is gone before the strip
    int trackNumber;
    bool focused = false;
    GMeter* meter = nullptr;
    TrackSettingsDialog* settingsDialog = nullptr;
    wxBitmap background;
    wxBitmap focusedBackground;
    TextEdit* nameEdit = nullptr;
    GButton* settingsButton = nullptr;
    GImageSelector* imageSelector = nullptr;

protected:
    StripHost& host;

    // Where the two kinds differ in the controls they share.
    struct Layout {
        int imageSelectorId;
        wxPoint meterPosition;
        bool meterAnimated;
    };

    TrackStrip(wxWindow* parent, StripHost& host, TrackStore* store, int x, int y, int track,
               const Layout& layout);
    // The last steps of building, after the kind's own controls.
    void FinishBuilding();
    // Switches the looks that show the focus; Trigger strips switch more.
    virtual void ShowFocusLook(bool on);
    // The kind's own controls from the record (a Trigger strip's level).
    virtual void UpdateOwnControls() {}

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnSettingsButton(GButtonEvent& event);
    void OnNameText(GTextEvent& event);
    void OnImageSelector(GImageSelectorEvent& event);
    void OnMenu(wxCommandEvent& event);
    void SetFocused(bool on);
};
