#include "tracks/TrackPanelView.h"

#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "tracks/MidiCC.h"
#include "tracks/TrackPanel.h"
#include "tracks/Trigger.h"
#include "widgets/GMeter.h"

#include <wx/toplevel.h>

TrackStrip* TrackPanelView::StripOf(const TrackRecord& record) {
    if (record.triggerStrip) return record.triggerStrip;
    return record.midiCCStrip;
}

void TrackPanelView::CreateStrip(TrackStore& store, int track) {
    TrackRecord& record = store.tracks[track];
    const int x = panel.scrollOffset + record.x;
    if (record.type == TRACK_TRIGGER)
        record.triggerStrip = new Trigger(&panel, &store, x, record.y, track);
    else if (record.type == TRACK_MIDICC)
        record.midiCCStrip = new MidiCC(&panel, &store, x, record.y, track);
}

void TrackPanelView::DestroyStrip(TrackStore& store, int track) {
    TrackRecord& record = store.tracks[track];
    // Nothing may reach the strip through its record once it starts to go:
    // the engine reads the records while it works on a hit.
    TrackStrip* strip = Process::Edit([&] {
        TrackStrip* going = StripOf(record);
        record.triggerStrip = nullptr;
        record.midiCCStrip = nullptr;
        return going;
    });
    delete strip;
}

bool TrackPanelView::MoveStrip(TrackStore& store, int track) {
    const TrackRecord& record = store.tracks[track];
    TrackStrip* strip = StripOf(record);
    if (!strip) return false;
    strip->SetTrackNumber(track);
    strip->Move(panel.scrollOffset + record.x, record.y);
    return strip->focused;
}

void TrackPanelView::SetStripMeter(TrackStore& store, int track, int level) {
    if (track < 1 || track > store.trackCount) return;
    if (TrackStrip* strip = StripOf(store.tracks[track])) strip->meter->SetLevel(level);
}

void TrackPanelView::RefreshPanel() {
    panel.mainPanel->Refresh();
}

void TrackPanelView::UpdateScrollBar(int) {
    if (panel.hooks.updateScrollBar) panel.hooks.updateScrollBar();
}
