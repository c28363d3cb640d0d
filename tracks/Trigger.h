#pragma once
// The strip of a Trigger track: the shared strip controls, an animated meter
// and the level slider that sets the track's level.

#include "tracks/TrackStrip.h"

class GSlider;
class GSliderEvent;

class Trigger : public TrackStrip {
public:
    static constexpr int LEVEL_SLIDER_ID = 105;
    static constexpr int IMAGE_SELECTOR_ID = 106;

    Trigger(wxWindow* parent, StripHost& host, TrackStore* store, int x, int y, int track);

    TrackSettingsDialog* BuildSettingsDialog() override;

    GSlider* levelSlider = nullptr;

protected:
    void ShowFocusLook(bool on) override;
    void UpdateOwnControls() override;

private:
    void OnLevelSlider(GSliderEvent& event);
};
