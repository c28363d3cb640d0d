/*
 * Shows one zone's velocity map as a row of sliders and writes every slider move straight into the
 * track record. The constructor builds and binds the sliders and buttons, copies the record's row
 * into `backup`, and then sets the sliders from that copy. Ok leaves the edited row as it is.
 * Cancel calls Close(), so Cancel and the close box both reach OnClose, which writes `backup` back
 * before Finish ends the window. Every read or write of the record goes through Record() inside
 * Process::Edit.
 */
#include "dialogs/VelocityDialog.h"

#include "widgets/PaintPicture.h"
#include "dialogs/DeviceDialogLook.h"
#include "engine/Process.h"
#include "widgets/GButton.h"
#include "widgets/GSlider.h"

#include <algorithm>
#include <utility>

namespace {

const wxSize WINDOW_SIZE(800, 340);
// The sliders stand side by side as a bar graph from x 13 to x 775.
constexpr int SLIDER_LEFT = 13;
constexpr int SLIDER_TOP = 10;
// The width is also the step between sliders, so they touch: slider k's left edge is 13 + 6k, and
// slider 126 starts at 769.
constexpr int SLIDER_WIDTH = 6;
constexpr int TRACK_HEIGHT = 254;
constexpr int THUMB_HEIGHT = 7;
// The sliders' range is 1 to 127, so a slider cannot set an entry to 0.
constexpr int LOWEST_VELOCITY = 1;
constexpr int HIGHEST_VELOCITY = 127;
const wxPoint OK_AT(564, 280);
const wxPoint CANCEL_AT(635, 280);

// A slider's groove: a dark column with a lighter line down its middle.
wxBitmap TrackPicture() {
    return PaintPicture({SLIDER_WIDTH, TRACK_HEIGHT}, wxColour(45, 45, 45), [&](wxMemoryDC& dc) {
        dc.SetPen(wxPen(wxColour(70, 70, 70)));
        // The lighter line runs down column 3 of the 6-pixel groove, for its whole height.
        dc.DrawLine(SLIDER_WIDTH / 2, 0, SLIDER_WIDTH / 2, TRACK_HEIGHT);
    });
}

// A thumb: a bright bar across the groove; the one last moved is lighter.
wxBitmap ThumbPicture(const wxColour& colour) {
    return PaintPicture({SLIDER_WIDTH, THUMB_HEIGHT}, colour, [&](wxMemoryDC& dc) {
        dc.SetPen(wxPen(wxColour(20, 20, 20)));
        // A dark line runs along the thumb's bottom row (y = 6).
        dc.DrawLine(0, THUMB_HEIGHT - 1, SLIDER_WIDTH, THUMB_HEIGHT - 1);
    });
}

}  // namespace

VelocityDialog::VelocityDialog(wxWindow* parent, TrackLookup trackLookup, int editedZone)
    : track(std::move(trackLookup)), zone(editedZone) {
    DeviceDialogLook::CreateWindow(*this, parent, "Full Velocity Control", WINDOW_SIZE,
                                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    const wxBitmap groove = TrackPicture();
    const wxBitmap thumb = ThumbPicture(wxColour(110, 170, 225));
    const wxBitmap focusedThumb = ThumbPicture(wxColour(200, 230, 255));
    // Slider k gets id FIRST_SLIDER_ID + k, which OnSlider turns back into k.
    for (int k = 0; k < SLIDERS; ++k) {
        auto* slider = new GSlider(this, FIRST_SLIDER_ID + k,
                                   wxPoint(SLIDER_LEFT + SLIDER_WIDTH * k, SLIDER_TOP), wxNO_BORDER,
                                   "slider", groove, groove, thumb, thumb, thumb, focusedThumb);
        slider->SetRange(LOWEST_VELOCITY, HIGHEST_VELOCITY);
        // A double click puts back the identity entry.
        slider->SetDefault(0, static_cast<float>(k + 1));
        sliders[k] = slider;
    }
    DeviceDialogLook::AddButton(this, ID_OK, "Ok", OK_AT);
    DeviceDialogLook::AddButton(this, ID_CANCEL, "Cancel", CANCEL_AT);

    // One binding over the id range 200 to 326 sends every slider's event to OnSlider.
    Bind(wxEVT_GSLIDER, &VelocityDialog::OnSlider, this, FIRST_SLIDER_ID,
         FIRST_SLIDER_ID + SLIDERS - 1);
    Bind(wxEVT_GBUTTON, &VelocityDialog::OnOk, this, ID_OK);
    Bind(wxEVT_GBUTTON, &VelocityDialog::OnCancel, this, ID_CANCEL);
    // Both the close box and Close() from Cancel raise this event, so the map is restored in one
    // place only.
    Bind(wxEVT_CLOSE_WINDOW, &VelocityDialog::OnClose, this);

    // The backup must be filled before UpdateSliders, because the sliders are set from `backup`,
    // not from the record. If Record() is null, `backup` keeps its zero start.
    BackupValues();
    UpdateSliders();
}

void VelocityDialog::BackupValues() {
    Process::Edit([&] {
        // SLIDERS equals CURVE_SIZE, so this copies the zone's whole row.
        if (const TrackRecord* record = Record())
            std::copy_n(record->velocityCurve[zone], SLIDERS, backup.begin());
    });
}

void VelocityDialog::RestoreValues() {
    Process::Edit([&] {
        if (TrackRecord* record = Record())
            std::copy(backup.begin(), backup.end(), record->velocityCurve[zone]);
    });
}

void VelocityDialog::UpdateSliders() {
    // Sets value index 0 of each slider to the backed-up entry, converted to float.
    for (int k = 0; k < SLIDERS; ++k) sliders[k]->SetValue(0, static_cast<float>(backup[k]));
}

void VelocityDialog::OnSlider(GSliderEvent& event) {
    // For example, id 205 gives k = 5, the entry for input velocity 6.
    const int k = event.GetId() - FIRST_SLIDER_ID;
    // The engine reads the map on its own threads.
    Process::Edit([&] {
        if (TrackRecord* record = Record())
            record->velocityCurve[zone][k] = static_cast<int32_t>(event.GetValue());
    });
}

TrackRecord* VelocityDialog::Record() const {
    // Returns null for a missing lookup or a zone outside 0..ZONES-1, and then each Edit body does
    // nothing.
    if (!track || zone < 0 || zone >= TrackRecord::ZONES) return nullptr;
    return track();
}

void VelocityDialog::OnOk(GButtonEvent&) {
    // Ok does not restore, so the edits already written stay in the record.
    Finish(wxID_OK);
}

void VelocityDialog::OnCancel(GButtonEvent&) {
    Close();
}

// The event is neither vetoed nor skipped; this handler ends the window itself.
void VelocityDialog::OnClose(wxCloseEvent&) {
    RestoreValues();
    Finish(wxID_CANCEL);
}

void VelocityDialog::Finish(int code) {
    // When modal, this only ends the loop and the caller destroys the window afterwards; when
    // modeless, the window destroys itself.
    if (IsModal())
        EndModal(code);
    else
        Destroy();
}

int RunVelocityDialog(wxWindow* parent, TrackLookup track, int zone) {
    auto* dialog = new VelocityDialog(parent, std::move(track), zone);
    const int code = dialog->ShowModal();
    // The window is destroyed only after ShowModal has returned, so it is never destroyed while
    // its own loop is still running.
    dialog->Destroy();
    return code;
}
