#pragma once
// The live track store's windows as the track panel shows them: a strip per
// track, created, renumbered, moved, metered and destroyed as the store
// asks.
//
// The view keeps the strips by track number, the one link from a track to
// its strip: the engine's records hold track data only. The store tells the
// view of every strip it makes, moves and destroys, and the meter levels
// come through the view too, all on the GUI thread; a strip leaves the table
// before it is freed, so nothing reaches it afterwards.

#include "engine/TrackStoreView.h"

#include <array>
#include <functional>

class StripHost;
class TrackStrip;
class wxWindow;

class TrackPanelView : public TrackStoreView {
public:
    static constexpr int TRACK_SLOTS = 101;  // track j in element j, as in the store

    // What the view uses of the panel that shows the strips.
    struct Panel {
        wxWindow& window;         // parent of the strips
        StripHost& host;          // what the strips ask of the panel
        wxWindow* mainPanel;      // redrawn when a track comes; parent of the message boxes
        const int& scrollOffset;  // 0 or negative: how far the strips are shifted left
        std::function<void()> updateScrollBar;
    };

    explicit TrackPanelView(Panel panel) : panel(std::move(panel)) {}

    void CreateStrip(TrackStore& store, int track) override;
    void DestroyStrip(TrackStore& store, int track) override;
    bool MoveStrip(TrackStore& store, int track) override;
    void SetStripMeter(TrackStore& store, int track, int level) override;
    void RefreshPanel() override;
    void UpdateScrollBar(int trackCount) override;

    // The strip of track `track`, of either kind; nullptr when none.
    TrackStrip* StripOf(int track) const;

private:
    Panel panel;
    std::array<TrackStrip*, TRACK_SLOTS> strips{};
};
