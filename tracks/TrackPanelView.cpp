/*
 * Keeps a table of strips indexed by track number and answers the track store's requests to
 * create, destroy, move and meter them. Strips are placed at their record's position shifted by
 * the panel's current scroll offset.
 */
#include "tracks/TrackPanelView.h"

#include "engine/TrackStore.h"
#include "tracks/MidiCC.h"
#include "tracks/Trigger.h"
#include "widgets/GMeter.h"

#include <algorithm>
#include <wx/toplevel.h>

// Slot 0 is unused, so the table needs one more slot than the maximum track count.
static_assert(TrackPanelView::TRACK_SLOTS == TrackStore::MAX_TRACKS + 1,
              "a strip for every track the store can hold");

TrackStrip* TrackPanelView::StripOf(int track) const {
    if (track < 1 || track >= TRACK_SLOTS) return nullptr;
    return strips[track];
}

void TrackPanelView::CreateStrip(TrackStore& store, int track) {
    if (track < 1 || track >= TRACK_SLOTS) return;
    const TrackRecord& record = store.tracks[track];
    const int x = panel.scrollOffset + record.x;
    // A record of neither type leaves its slot as it was.
    if (record.type == TRACK_TRIGGER)
        strips[track] = new Trigger(&panel.window, panel.host, &store, x, record.y, track);
    else if (record.type == TRACK_MIDICC)
        strips[track] = new MidiCC(&panel.window, panel.host, &store, x, record.y, track);
}

void TrackPanelView::DestroyStrip(TrackStore&, int track) {
    if (track < 1 || track >= TRACK_SLOTS) return;
    // The strip leaves the table before it is freed; the later tracks move
    // down one place, as the store moves their records next.
    TrackStrip* going = strips[track];
    // Deleting track 3 moves the strip of track 4 into slot 3 and so on; the last slot is then
    // cleared.
    std::move(strips.begin() + track + 1, strips.end(), strips.begin() + track);
    strips.back() = nullptr;
    delete going;
}

bool TrackPanelView::MoveStrip(TrackStore& store, int track) {
    TrackStrip* strip = StripOf(track);
    if (!strip) return false;
    const TrackRecord& record = store.tracks[track];
    strip->SetTrackNumber(track);
    strip->Move(panel.scrollOffset + record.x, record.y);
    // Tells the store whether the moved strip holds the focus.
    return strip->focused;
}

void TrackPanelView::SetStripMeter(TrackStore& store, int track, int level) {
    // Numbers past the track count are ignored; StripOf turns away numbers below 1.
    if (track > store.trackCount) return;
    if (TrackStrip* strip = StripOf(track)) strip->meter->SetLevel(level);
}

void TrackPanelView::RefreshPanel() {
    panel.mainPanel->Refresh();
}

void TrackPanelView::UpdateScrollBar(int) {
    if (panel.updateScrollBar) panel.updateScrollBar();
}
