#pragma once
// The strip of a MidiCC (controller) track: the shared strip controls and a
// meter that shows the last value without animation.

#include "tracks/TrackStrip.h"

class MidiCC : public TrackStrip {
public:
    static constexpr int IMAGE_SELECTOR_ID = 105;

    MidiCC(wxWindow* parent, StripHost& host, TrackStore* store, int x, int y, int track);

    TrackSettingsDialog* BuildSettingsDialog() override;
};
