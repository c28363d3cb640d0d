#pragma once
// The live track store's windows as the track panel shows them: a strip per
// track, created, renumbered, moved, metered and destroyed as the store
// asks.

#include "engine/TrackStoreView.h"

class TrackPanel;
class TrackRecord;
class TrackStrip;

class TrackPanelView : public TrackStoreView {
public:
    explicit TrackPanelView(TrackPanel& panel) : panel(panel) {}

    void CreateStrip(TrackStore& store, int track) override;
    void DestroyStrip(TrackStore& store, int track) override;
    bool MoveStrip(TrackStore& store, int track) override;
    void SetStripMeter(TrackStore& store, int track, int level) override;
    void RefreshPanel() override;
    void UpdateScrollBar(int trackCount) override;

    // The strip a record holds, of either kind; nullptr when none.
    static TrackStrip* StripOf(const TrackRecord& record);

private:
    TrackPanel& panel;
};
