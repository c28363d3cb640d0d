#include "tracks/MidiCC.h"

#include "tracks/MidiCCDialog.h"
#include "tracks/TrackPanelHooks.h"

namespace {
const wxPoint METER_POSITION(36, 215);
}

MidiCC::MidiCC(TrackPanel* parent, TrackStore* store, int x, int y, int track)
    : TrackStrip(parent, store, x, y, track, Layout{IMAGE_SELECTOR_ID, METER_POSITION, false}) {
    FinishBuilding();
}

void MidiCC::UpdateFromTrack() {
    TrackStrip::UpdateFromTrack();
    if (auto* dialog = dynamic_cast<MidiCCDialog*>(settingsDialog)) dialog->TrackLoaded();
}

wxWindow* MidiCC::BuildSettingsDialog(const TrackPanelHooks& hooks) {
    return hooks.makeMidiCCDialog ? hooks.makeMidiCCDialog(*this) : nullptr;
}
