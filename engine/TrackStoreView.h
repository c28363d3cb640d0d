#pragma once
// The windows the track store touches: strips, the main panel's refresh and
// scroll bar (its message box and question go to its message service). The
// track panel installs the real view with TrackStore::SetView; without one
// the store works headless. Calls come on the GUI thread, never with the
// engine lock held.

class TrackStore;

class TrackStoreView {
public:
    virtual ~TrackStoreView() = default;

    // Create the strip of track j (kind from its record) at its x; the view
    // keeps it by track number.
    virtual void CreateStrip(TrackStore& store, int track) {
        (void)store;
        (void)track;
    }

    // Destroy the strip of track j. The store then moves every later track
    // down one place and tells the view with MoveStrip for each.
    virtual void DestroyStrip(TrackStore& store, int track) {
        (void)store;
        (void)track;
    }

    // The strip of the track that has just moved down to number j: tell it
    // its number j and move it to the record's x. True when that strip has
    // the keyboard focus.
    virtual bool MoveStrip(TrackStore& store, int track) {
        (void)store;
        (void)track;
        return false;
    }

    // Meter of the strip of track j gets level 0..100.
    virtual void SetStripMeter(TrackStore& store, int track, int level) {
        (void)store;
        (void)track;
        (void)level;
    }

    // Redraw the main panel / fit its scroll bar to the number of tracks.
    virtual void RefreshPanel() {}
    virtual void UpdateScrollBar(int trackCount) { (void)trackCount; }
};
