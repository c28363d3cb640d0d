/*
 * Builds the Trigger strip on top of the shared strip. The constructor hands the base its
 * image-selector id and an animated meter at its own position, adds a level slider that reads the
 * track's level from the record, and only then calls FinishBuilding. The overrides plug into the
 * base's virtual hooks: UpdateOwnControls rereads the level, ShowFocusLook carries the focus look
 * over to the slider and the picture selector, and BuildSettingsDialog asks the host for the
 * Trigger kind of settings window.
 */
#include "tracks/Trigger.h"

#include "engine/TrackRecord.h"
#include "engine/gui/BitmapOverride.h"
#include "tracks/StripLevel.h"
#include "tracks/StripPictures.h"
#include "tracks/StripHost.h"
#include "widgets/GImageSelector.h"
#include "widgets/GSlider.h"

namespace {
const wxPoint SLIDER_POSITION(6, 176);
const wxPoint METER_POSITION(60, 215);
}  // namespace

Trigger::Trigger(wxWindow* parent, StripHost& host, TrackStore* store, int x, int y, int track)
    : TrackStrip(parent, host, store, x, y, track,
                 Layout{IMAGE_SELECTOR_ID, METER_POSITION, true}) {
    using namespace StripPictures;
    // The same knob bitmap is passed for three of the slider's knob arguments; only the last one
    // comes from a separate focused file.
    const wxBitmap knob = LoadBitmapOrDefault("Data/knob.bmp", Knob(false));
    levelSlider =
        new GSlider(this, LEVEL_SLIDER_ID, SLIDER_POSITION, wxNO_BORDER, wxEmptyString,
                    LoadBitmapOrDefault("Data/slider.bmp", SliderGroove(false)),
                    LoadBitmapOrDefault("Data/slider-focused.bmp", SliderGroove(true)), knob, knob,
                    knob, LoadBitmapOrDefault("Data/knob-focused.bmp", Knob(true)));
    levelSlider->SetRange(StripLevel::MIN_LEVEL, StripLevel::MAX_LEVEL);
    levelSlider->SetValue(0, static_cast<float>(Record().level));
    levelSlider->SetDefault(0, StripLevel::DEFAULT_LEVEL);
    Bind(wxEVT_GSLIDER, &Trigger::OnLevelSlider, this, LEVEL_SLIDER_ID);
    // This call comes last so that the base's final building steps run with the slider already in
    // place.
    FinishBuilding();
}

void Trigger::UpdateOwnControls() {
    levelSlider->SetValue(0, static_cast<float>(Record().level));
}

TrackSettingsDialog* Trigger::BuildSettingsDialog() {
    return host.MakeTriggerDialog(*this);
}

void Trigger::ShowFocusLook(bool on) {
    TrackStrip::ShowFocusLook(on);
    levelSlider->focused = on;
    imageSelector->selected = on;
    levelSlider->Refresh(false);
    imageSelector->Refresh(false);
}

void Trigger::OnLevelSlider(GSliderEvent& event) {
    // Slider moves are dropped once trackStore is null, so no level is written after the store is
    // gone.
    if (trackStore) StripLevel::Apply(Record(), event.GetValue());
}
