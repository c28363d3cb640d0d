/*
 * A MidiCC strip is the shared strip built with its own selector id and meter position and
 * finished once the base is constructed; the host makes its settings window.
 */
#include "tracks/MidiCC.h"

#include "tracks/StripHost.h"

namespace {
const wxPoint METER_POSITION(36, 215);
}

MidiCC::MidiCC(wxWindow* parent, StripHost& host, TrackStore* store, int x, int y, int track)
    : TrackStrip(parent, host, store, x, y, track,
                 Layout{IMAGE_SELECTOR_ID, METER_POSITION, false}) {
    FinishBuilding();
}

TrackSettingsDialog* MidiCC::BuildSettingsDialog() {
    return host.MakeMidiCCDialog(*this);
}
