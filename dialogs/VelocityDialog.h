#pragma once
// The full velocity control: the velocity map of one zone of a Trigger track
// as 127 narrow sliders side by side, slider k holding the output velocity
// for input velocity k + 1. Each move is written to the live record at once,
// so the next hit already uses it; Cancel and the close box put back the map
// the window found when it was built.
//
// The window runs modally over the track's settings window. Ok, Cancel and
// the close box end the modal loop; the caller destroys the window after it
// (RunVelocityDialog does both), so that it never goes from under its own
// loop. Shown modelessly, it destroys itself instead.

#include "dialogs/TrackLookup.h"
#include "engine/TrackRecord.h"

#include <array>
#include <cstdint>
#include <wx/dialog.h>

class GButtonEvent;
class GSlider;
class GSliderEvent;

class VelocityDialog : public wxDialog {
public:
    static constexpr int SLIDERS = TrackRecord::CURVE_SIZE;
    enum { ID_OK = 100, ID_CANCEL = 101, FIRST_SLIDER_ID = 200 };

    // Edits zone (0..2) of the track that `track` finds, which stays the same
    // while the window is open.
    VelocityDialog(wxWindow* parent, TrackLookup track, int zone);

    // Copies the zone's 127 entries into the backup / writes them back.
    void BackupValues();
    void RestoreValues();
    // Slider k shows entry k.
    void UpdateSliders();

    GSlider* Slider(int k) const { return sliders[k]; }

private:
    void OnSlider(GSliderEvent& event);
    void OnOk(GButtonEvent& event);
    void OnCancel(GButtonEvent& event);
    void OnClose(wxCloseEvent& event);
    void Finish(int code);
    // The edited record, null once the track is gone.
    TrackRecord* Record() const;

    TrackLookup track;
    int zone;
    std::array<int32_t, SLIDERS> backup{};
    std::array<GSlider*, SLIDERS> sliders{};
};

// Builds the window over `parent`, runs it modally and destroys it; returns
// wxID_OK or wxID_CANCEL.
int RunVelocityDialog(wxWindow* parent, TrackLookup track, int zone);
