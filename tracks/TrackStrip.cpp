#include "tracks/TrackStrip.h"

#include "engine/TrackStore.h"
#include "engine/gui/BitmapOverride.h"
#include "tracks/BindMouse.h"
#include "tracks/ContextMenu.h"
#include "tracks/StripHost.h"
#include "tracks/StripPictures.h"
#include "tracks/TrackSettingsDialog.h"
#include "widgets/GButton.h"
#include "widgets/GImageSelector.h"
#include "widgets/GMeter.h"
#include "widgets/PopupMenuScope.h"
#include "widgets/SharedStyle.h"
#include "widgets/TextEdit.h"
#include "widgets/ToolTips.h"
#include "widgets/ShownInPlace.h"

#include <wx/dcbuffer.h>

namespace {
const wxPoint NAME_POSITION(12, 30);
const wxSize NAME_SIZE(61, 37);
const wxPoint BUTTON_POSITION(6, 80);
const wxPoint IMAGE_POSITION(11, 107);
const wxSize IMAGE_SIZE(60, 60);
const wxSize METER_SIZE(10, 250);
}  // namespace

TrackStrip::TrackStrip(wxWindow* parent, StripHost& stripHost, TrackStore* store, int x, int y,
                       int track, const Layout& layout)
    : wxWindow(parent, wxID_ANY, wxPoint(x, y), wxSize(WIDTH, HEIGHT), 0, "panel"),
      trackStore(store),
      trackNumber(track),
      host(stripHost) {
    using namespace StripPictures;
    background = LoadBitmapOrDefault("Data/track.bmp", Strip(false));
    focusedBackground = LoadBitmapOrDefault("Data/track-focused.bmp", Strip(true));

    const TrackRecord& record = Record();
    nameEdit =
        new TextEdit(this, NAME_EDIT_ID, NAME_POSITION, NAME_SIZE,
                     wxNO_BORDER | wxTE_CENTRE | wxTE_MULTILINE | wxTE_RICH | wxTE_NO_VSCROLL,
                     wxString::FromUTF8(record.name));
    ToolTips::Set(nameEdit, "Here you can rename the track.");

    settingsButton =
        new GButton(this, SETTINGS_BUTTON_ID, BUTTON_POSITION,
                    SetupButton(ButtonLook::Normal, false), SetupButton(ButtonLook::Hover, false),
                    SetupButton(ButtonLook::Pressed, false), SetupButton(ButtonLook::Normal, true),
                    SetupButton(ButtonLook::Hover, true), SetupButton(ButtonLook::Pressed, true));
    settingsButton->toggled = false;
    ToolTips::Set(settingsButton, "Setup this track's input and signal processing.");

    imageSelector = new GImageSelector(this, layout.imageSelectorId, IMAGE_POSITION, IMAGE_SIZE);
    imageSelector->SetImagePath(wxString::FromUTF8(record.imagePath));

    meter = new GMeter(this, wxID_ANY, layout.meterPosition, METER_SIZE, layout.meterAnimated);

    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &TrackStrip::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_GBUTTON, &TrackStrip::OnSettingsButton, this, SETTINGS_BUTTON_ID);
    Bind(wxEVT_MENU, &TrackStrip::OnMenu, this, MENU_DELETE_ID, MENU_ADD_MIDICC_ID);
    Bind(wxEVT_SET_FOCUS, &TrackStrip::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &TrackStrip::OnKillFocus, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &TrackStrip::OnCaptureLost, this);
    BindEveryMouseEvent(this, &TrackStrip::OnMouse);
    Bind(wxEVT_GTEXT, &TrackStrip::OnNameText, this, NAME_EDIT_ID);
    Bind(wxEVT_GIMAGESELECTOR, &TrackStrip::OnImageSelector, this, layout.imageSelectorId);
}

void TrackStrip::FinishBuilding() {
    // The strip's controls pass only the right release on, for the menu: a
    // right press on any of them selects the strip as one on the strip does.
    // The name field keeps its own text menu.
    for (wxWindow* control : GetChildren())
        if (control != nameEdit)
            control->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
                SetFocus();
                event.Skip();
            });
    SetFocused(false);
    // A kit holds a hundred: the grey comes from the shared sheet, not a
    // colour of the strip's own (see SharedStyle).
    SharedStyle::Give(*this, SharedStyle::STRIP);
    SetSize(WIDTH, HEIGHT);
    // In live mode the settings window is there before the first press.
    if (trackStore && trackStore->liveMode) settingsDialog = BuildSettingsDialog();
}

TrackStrip::~TrackStrip() {
    // GTK moves the focus away while the strip goes: that is no longer ours.
    Unbind(wxEVT_SET_FOCUS, &TrackStrip::OnSetFocus, this);
    Unbind(wxEVT_KILL_FOCUS, &TrackStrip::OnKillFocus, this);
    if (HasCapture()) ReleaseMouse();
    if (focused) {
        ShowFocusLook(false);
        focused = false;
        // No strip keeps the focus: nothing is selected to delete.
        host.EnableDeleteItems(false);
    }
    delete settingsDialog;
    settingsDialog = nullptr;
}

TrackRecord& TrackStrip::Record() const {
    return trackStore->tracks[trackNumber];
}

wxString TrackStrip::SettingsTitle(int track) {
    return wxString::Format("Track %d Settings", track);
}

void TrackStrip::UpdateFromTrack() {
    const TrackRecord& record = Record();
    nameEdit->SetValue(wxString::FromUTF8(record.name));
    imageSelector->SetImagePath(wxString::FromUTF8(record.imagePath));
    UpdateOwnControls();
    if (settingsDialog) settingsDialog->ReloadFromTrack();
}

void TrackStrip::SetTrackNumber(int track) {
    if (settingsDialog) settingsDialog->SetLabel(SettingsTitle(track));
    trackNumber = track;
}

void TrackStrip::ShowFocusLook(bool on) {
    settingsButton->toggled = on;
    settingsButton->Refresh(false);
}

void TrackStrip::SetFocused(bool on) {
    focused = on;
    ShowFocusLook(on);
    Refresh(false);
}

void TrackStrip::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    const wxBitmap& picture = focused ? focusedBackground : background;
    if (picture.IsOk()) dc.DrawBitmap(picture, 0, 0, false);
}

void TrackStrip::OnMouse(wxMouseEvent& event) {
    // The order of the tracks never changes by mouse: a press and release
    // only select the strip; nothing else is passed on.
    if (event.LeftDown()) {
        SetFocus();
        if (!HasCapture()) CaptureMouse();
    } else if (event.LeftUp()) {
        if (HasCapture()) ReleaseMouse();
    } else if (event.RightDown()) {
        SetFocus();
    } else if (event.RightUp()) {
        ContextMenu::PopUp(*this, host.StripMenu());
    }
}

void TrackStrip::OnCaptureLost(wxMouseCaptureLostEvent&) {}

void TrackStrip::OnSetFocus(wxFocusEvent& event) {
    SetFocused(true);
    if (trackStore) trackStore->selectedTrack = trackNumber;
    host.EnableDeleteItems(true);
    event.Skip();
}

void TrackStrip::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    // A pop-up menu takes the focus only while it is open: the strip stays
    // selected, so the menu can still delete it.
    if (PopupMenuScope::MenuOpen()) return;
    SetFocused(false);
    host.EnableDeleteItems(false);
}

void TrackStrip::OnSettingsButton(GButtonEvent&) {
    if (!settingsDialog) settingsDialog = BuildSettingsDialog();
    if (!settingsDialog) return;
    ShowInPlace(*settingsDialog);
    settingsDialog->SetFocus();
}

void TrackStrip::OnNameText(GTextEvent&) {
    if (trackStore) Record().name = nameEdit->GetValue().ToStdString(wxConvUTF8);
}

void TrackStrip::OnImageSelector(GImageSelectorEvent&) {
    if (trackStore) Record().imagePath = imageSelector->GetImagePath().ToStdString(wxConvUTF8);
}

void TrackStrip::OnMenu(wxCommandEvent& event) {
    if (!trackStore) return;
    switch (event.GetId()) {
        case MENU_DELETE_ID:
            // The strip itself goes: the deletion runs once this strip's
            // event handling is over.
            host.DeleteTrackLater(trackNumber);
            break;
        case MENU_ADD_TRIGGER_ID:
            trackStore->AddTriggerTrack();
            break;
        case MENU_ADD_MIDICC_ID:
            trackStore->AddMidiCCTrack();
            break;
        default:
            event.Skip();
    }
}
