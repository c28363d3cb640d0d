/*
 * Shows the free area of the track panel and runs the track commands. SetTrackStore builds a
 * TrackPanelView around this panel and registers it with the store, so from then on the store
 * creates, moves and destroys the strips through the view. Until a store is set, the commands, the
 * preloading and the learned values do nothing. The panel is also the strips' host: it answers
 * their menu and delete-item requests, and it builds their settings windows through the hooks. The
 * destructor detaches the store before it destroys the strips.
 */
#include "tracks/TrackPanel.h"

#include "engine/TrackStore.h"
#include "tracks/BindMouse.h"
#include "tracks/ContextMenu.h"
#include "tracks/StripPictures.h"
#include "tracks/TrackPanelView.h"
#include "tracks/TrackSettingsDialog.h"
#include "tracks/TrackStrip.h"
#include "widgets/WaitingWindow.h"

#include <wx/dcbuffer.h>
#include <wx/dialog.h>

namespace {
const wxPoint LOGO_POSITION(20, 20);
// The body of the waiting window; the title bar above it is the window
// manager's.
const wxSize PRELOAD_WINDOW_BODY(150, 25);
}  // namespace

TrackPanel::TrackPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                       long style, const wxString& name, TrackPanelHooks panelHooks)
    : wxPanel(parent, id, position, size, style, name),
      mainPanel(parent),
      popupMenu(std::make_unique<wxMenu>()),
      background(StripPictures::PanelLogo()),
      hooks(std::move(panelHooks)),
      stripMenu(std::make_unique<wxMenu>()) {
    popupMenu->Append(MENU_ADD_TRIGGER_ID, "Add Trigger", "");
    popupMenu->Append(MENU_ADD_MIDICC_ID, "Add Midi CC", "");
    // Position 2 puts the separator after the two add items.
    popupMenu->InsertSeparator(2);
    popupMenu->Append(MENU_DELETE_SELECTED_ID, "Delete Selected Track", "");
    // Stays off until a strip takes the focus and calls EnableDeleteItems.
    popupMenu->Enable(MENU_DELETE_SELECTED_ID, false);

    stripMenu->Append(TrackStrip::MENU_ADD_TRIGGER_ID, "Add Trigger", "");
    stripMenu->Append(TrackStrip::MENU_ADD_MIDICC_ID, "Add MidiCC", "");
    stripMenu->InsertSeparator(2);
    stripMenu->Append(TrackStrip::MENU_DELETE_ID, "Delete Track", "");

    // OnPaint clears the whole area itself with a buffered DC, so no erasing is wanted.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(StripPictures::PANEL_GREY);
    Bind(wxEVT_PAINT, &TrackPanel::OnPaint, this);
    BindEveryMouseEvent(this, &TrackPanel::OnMouse);
    // The range covers all three ids, 100 to 102.
    Bind(wxEVT_MENU, &TrackPanel::OnMenu, this, MENU_ADD_TRIGGER_ID, MENU_DELETE_SELECTED_ID);
}

TrackPanel::~TrackPanel() {
    // Detaching first unregisters the view and cuts every strip off the store before
    // DestroyChildren runs.
    SetTrackStore(nullptr);
    // The strips go while the panel that hosts them is still whole: a strip
    // that holds the focus switches the delete items off as it goes.
    DestroyChildren();
}

void TrackPanel::SetTrackStore(TrackStore* store) {
    // The store is unregistered only while it still shows this panel's view; a view it has been
    // given since stays.
    if (trackStore && view && trackStore->view == view.get()) trackStore->SetView(nullptr);
    trackStore = store;
    if (!store) {
        // Strips left over from a store that goes (the shutdown frees the
        // stores before the panel) must not reach it any more.
        for (wxWindow* child : GetChildren())
            if (auto* strip = dynamic_cast<TrackStrip*>(child)) strip->trackStore = nullptr;
        // The view goes only after the strips have been cut off from the store.
        view.reset();
        return;
    }
    // The hook is checked on each call, not when the view is built.
    const auto updateScrollBar = [this] {
        if (hooks.updateScrollBar) hooks.updateScrollBar();
    };
    // The view holds a reference to scrollOffset, so strips it creates or moves later use the
    // current scroll.
    view = std::make_unique<TrackPanelView>(
        TrackPanelView::Panel{*this, *this, mainPanel, scrollOffset, updateScrollBar});
    store->SetView(view.get());
}

TrackStrip* TrackPanel::StripOf(int track) const {
    return view ? view->StripOf(track) : nullptr;
}

TrackSettingsDialog* TrackPanel::MakeMidiCCDialog(MidiCC& strip) {
    return hooks.makeMidiCCDialog ? hooks.makeMidiCCDialog(strip) : nullptr;
}

TrackSettingsDialog* TrackPanel::MakeTriggerDialog(Trigger& strip) {
    return hooks.makeTriggerDialog ? hooks.makeTriggerDialog(strip) : nullptr;
}

void TrackPanel::ShowLearnedValue(int kind, int track, int zone, int value) {
    // A number past the store's track count is ignored; StripOf turns away numbers below 1.
    if (!trackStore || track > trackStore->trackCount) return;
    TrackStrip* strip = StripOf(track);
    if (strip && strip->settingsDialog) strip->settingsDialog->ShowLearnedValue(kind, zone, value);
}

void TrackPanel::AddTriggerTrack() {
    if (trackStore) trackStore->AddTriggerTrack();
}

void TrackPanel::AddMidiCCTrack() {
    if (trackStore) trackStore->AddMidiCCTrack();
}

void TrackPanel::DeleteSelectedTrack() {
    if (trackStore) trackStore->DeleteTrack(trackStore->selectedTrack, true);
}

void TrackPanel::DeleteTrackLater(int track) {
    // The lambda checks the store again, because the store may have been detached before it runs.
    CallAfter([this, track] {
        if (trackStore) trackStore->DeleteTrack(track, true);
    });
}

void TrackPanel::PreloadSettingsWindows(bool liveMode) {
    if (!trackStore) return;
    // Without live mode, or with nothing to build, only the mode is stored.
    if (liveMode && (hooks.HasSettingsDialogs() || hooks.preloadMainWindows)) {
        WaitingWindowLook look;
        look.title = look.text = "Pre-Loading Windows . . .";
        look.style = wxCAPTION;
        look.body = PRELOAD_WINDOW_BODY;
        look.onScreen = true;
        // Drawn before the windows are built: that holds the loop for seconds.
        wxDialog* waiting = ShowWaitingWindow(nullptr, look);
        if (hooks.preloadMainWindows) hooks.preloadMainWindows();
        // The hook test repeats on every pass. Strips that already have a settings window keep it,
        // and a null result from BuildSettingsDialog leaves that strip without one.
        for (int track = 1; track <= trackStore->trackCount && hooks.HasSettingsDialogs(); ++track) {
            TrackStrip* strip = StripOf(track);
            if (strip && !strip->settingsDialog)
                strip->settingsDialog = strip->BuildSettingsDialog();
        }
        waiting->Hide();
        waiting->Destroy();
    }
    // Stored whether or not anything was built, and after the windows exist.
    trackStore->liveMode = liveMode;
}

void TrackPanel::EnableDeleteItems(bool enabled) {
    popupMenu->Enable(MENU_DELETE_SELECTED_ID, enabled);
    if (hooks.enableMainMenuDelete) hooks.enableMainMenuDelete(enabled);
}

void TrackPanel::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(StripPictures::PANEL_GREY));
    dc.Clear();
    dc.DrawBitmap(background, LOGO_POSITION, false);
}

void TrackPanel::OnMouse(wxMouseEvent& event) {
    if (event.LeftDown()) {
        // Taking the focus away from a strip clears its selection look. A
        // panel hands the focus on to its first child (a strip) unless it may
        // hold the focus itself.
        mainPanel->SetCanFocus(true);
        // SetCanFocus(true) comes first so the main panel keeps the focus itself. The qualified
        // call uses wxWindow's version directly, bypassing any override in the main panel's class.
        mainPanel->wxWindow::SetFocus();
    } else if (event.RightUp()) {
        ContextMenu::PopUp(*this, *popupMenu);
    }
}

void TrackPanel::OnMenu(wxCommandEvent& event) {
    switch (event.GetId()) {
        case MENU_ADD_TRIGGER_ID:
            AddTriggerTrack();
            break;
        case MENU_ADD_MIDICC_ID:
            AddMidiCCTrack();
            break;
        case MENU_DELETE_SELECTED_ID:
            DeleteSelectedTrack();
            break;
        default:
            // Other menu ids go on to other handlers.
            event.Skip();
    }
}
