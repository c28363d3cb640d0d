#pragma once

// The horizontal shift of the track strips: 0 or negative pixels, how far the
// strips are moved left. The track panel carries it (it derives from this);
// the main panel copies the scroll bar's offset into it whenever the bar
// moves or the content width changes, and new strips are placed by it.
struct TrackScrollOffset {
    virtual ~TrackScrollOffset() = default;

    int scrollOffset = 0;
};
