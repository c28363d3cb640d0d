#pragma once
// What the two kinds of track strip share: a vertical strip of 82 x 510
// pixels in the track panel that shows and edits a track's name and picture,
// opens the track's settings window, shows the track's output level on a
// meter, selects its track when it takes the keyboard focus and opens the
// strip menu on a right click. Trigger strips add a level slider.

#include <wx/bitmap.h>
#include <wx/window.h>

class GButton;
class GButtonEvent;
class GImageSelector;
class GImageSelectorEvent;
class GMeter;
class GTextEvent;
class TextEdit;
class TrackPanel;
class TrackRecord;
class TrackStore;
struct TrackPanelHooks;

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

    // The record now read from a kit: name, picture (and level) shown anew.
    // Setting the name sends the name field's change, which writes the same
    // name back.
    virtual void UpdateFromTrack();
    // An earlier track was deleted: the strip now shows track `track`; an
    // existing settings window takes the new number into its title.
    void SetTrackNumber(int track);

    // The track's record in the store.
    TrackRecord& Record() const;

    // "Track <n> Settings".
    static wxString SettingsTitle(int track);
    // The settings window of the strip's kind through its hook, hidden; null
    // when the hook is empty.
    virtual wxWindow* BuildSettingsDialog(const TrackPanelHooks& hooks) = 0;

    TrackPanel* trackPanel;
    TrackStore* trackStore;  // null once the store is gone before the strip
    int trackNumber;
    bool focused = false;
    GMeter* meter = nullptr;
    wxWindow* settingsDialog = nullptr;
    wxBitmap background;
    wxBitmap focusedBackground;
    TextEdit* nameEdit = nullptr;
    GButton* settingsButton = nullptr;
    GImageSelector* imageSelector = nullptr;

protected:
    // Where the two kinds differ in the controls they share.
    struct Layout {
        int imageSelectorId;
        wxPoint meterPosition;
        bool meterAnimated;
    };

    TrackStrip(TrackPanel* parent, TrackStore* store, int x, int y, int track,
               const Layout& layout);
    // The last steps of building, after the kind's own controls.
    void FinishBuilding();
    // Switches the looks that show the focus; Trigger strips switch more.
    virtual void ShowFocusLook(bool on);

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
