#pragma once
// The area of the main window that holds the track strips side by side,
// scrolled sideways by the main panel's scroll bar. Its free area shows the
// logo on dark grey; a right click there offers to add a track or delete the
// selected one. It installs the live track store's windows (the strips),
// hosts the strips and offers the track commands of the main menu.

#include "tracks/StripHost.h"
#include "tracks/TrackPanelHooks.h"

#include <memory>
#include <wx/bitmap.h>
#include <wx/menu.h>
#include <wx/panel.h>

class TrackStore;
class TrackStrip;
class TrackPanelView;

class TrackPanel : public wxPanel, public StripHost {
public:
    static constexpr int MENU_ADD_TRIGGER_ID = 100;
    static constexpr int MENU_ADD_MIDICC_ID = 101;
    static constexpr int MENU_DELETE_SELECTED_ID = 102;

    TrackPanel(wxWindow* mainPanel, wxWindowID id, const wxPoint& position, const wxSize& size,
               long style, const wxString& name, TrackPanelHooks hooks = {});
    ~TrackPanel() override;

    // The live store whose tracks the panel shows: its strips are made,
    // moved, metered and destroyed here from now on. nullptr detaches it
    // (the store then runs headless).
    void SetTrackStore(TrackStore* store);
    TrackStore* GetTrackStore() const { return trackStore; }

    // The track commands of the menus.
    void AddTriggerTrack();
    void AddMidiCCTrack();
    // Asks first; deletes the selected track on "Yes".
    void DeleteSelectedTrack();
    // The same for a strip's own track, run once the current events are over
    // (the strip that asks is the one that goes).
    void DeleteTrackLater(int track) override;

    // Live mode: every strip's settings window is built now (a small waiting
    // window shows meanwhile); the mode is kept in the store either way, and
    // nothing already built goes.
    void PreloadSettingsWindows(bool liveMode);

    // "Delete Selected Track" here and in the main menu.
    void EnableDeleteItems(bool enabled) override;

    // The strips' context menu: "Add Trigger", "Add MidiCC", "Delete Track".
    wxMenu& StripMenu() override { return *stripMenu; }

    // Through the hook the program fills; nullptr while it has none.
    TrackSettingsDialog* MakeMidiCCDialog(MidiCC& strip) override;
    TrackSettingsDialog* MakeTriggerDialog(Trigger& strip) override;

    // The strip of track `track` of the live store; nullptr when none.
    TrackStrip* StripOf(int track) const;

    // A timing value the engine learned for a track (retrigger time of zone
    // 0..2, or the wait time) shows in the track's settings window, if it
    // has one.
    void ShowLearnedValue(int kind, int track, int zone, int value);

    wxWindow* mainPanel;
    std::unique_ptr<wxMenu> popupMenu;
    wxBitmap background;
    int scrollOffset = 0;  // 0 or negative: how far the strips are shifted left
    TrackPanelHooks hooks;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnMenu(wxCommandEvent& event);

    TrackStore* trackStore = nullptr;
    std::unique_ptr<wxMenu> stripMenu;
    std::unique_ptr<TrackPanelView> view;
};
