#pragma once
// The arithmetic of the media editor's timeline, apart from the window: the
// zoom steps, pixels and milliseconds, the rows of the drum types, following
// the cursor, picking an event with the mouse and the waveform band. The
// editor's area is w x h pixels: the rows and the waveform fill the top
// h - 50, the scroll bar and the buttons the 50 below. Nothing here divides
// by a size, so a window of any size (also under 50 pixels high) is safe.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "playback/KvmEvent.h"

namespace KvmTimeline {

constexpr double START_ZOOM = 0.1;  // pixels per millisecond
constexpr double MIN_ZOOM = 0.05;
constexpr double MAX_ZOOM = 1.0;
constexpr double ZOOM_STEP = 0.05;
constexpr int ROWS = 40;             // drum types 1 to 40, one row each
constexpr int CONTROLS_HEIGHT = 50;  // the scroll bar and the buttons
constexpr int EVENT_WIDTH = 5;       // pixels of an event's mark

// "+" and "-": one step, kept within MIN_ZOOM..MAX_ZOOM, on whole steps.
double ZoomIn(double zoom);
double ZoomOut(double zoom);

// The timeline's width in pixels for an audio length in milliseconds.
int TimelineWidth(int32_t audioLengthMs, double zoom);
// The pixel x of a document time, and the time (whole ms) of a pixel x.
double TimeToX(int64_t timeMs, double zoom, int scrollOffset);
int64_t XToTime(int x, double zoom, int scrollOffset);

// The height of the rows and the waveform band: h - 50, at least 0.
int BandsHeight(int h);
// The height of one drum type's row.
double RowHeight(int h);

// While the document plays or records: the scroll offset that keeps the
// cursor in view. The view jumps a page (w - 25 pixels) at a time, as often
// as needed, leaving the cursor near the left edge.
int FollowCursor(int64_t cursorMs, int scrollOffset, int w, double zoom);

// The index of the event under the pointer (the last match in list order),
// or -1: x within a mark's 5 pixels (one more on each side), y within its
// drum type's row.
int EventAt(const KvmEventList& events, int x, int y, double zoom, int scrollOffset,
            int h);

// The last event index worth drawing: events are walked from the first, and
// the walk stops at the first one right of the view.
size_t EventsInView(const KvmEventList& events, double zoom, int scrollOffset, int w);

// The waveform band of the view as one line strip. Every interleaved value in
// view (from scrollOffset / zoom to (scrollOffset + w) / zoom, within the
// values held in memory) is a point at its frame's x and y = 0.125 x (h - 50)
// x (7 + value). Values that fall on the same pixel column are drawn as that
// column's first, lowest, highest and last point, which covers exactly the
// pixels the full strip covers.
struct Point {
    int x;
    int y;
};
std::vector<Point> WaveformStrip(const float* values, int64_t valueCount, int channels,
                                 int sampleRate, double zoom, int scrollOffset, int w, int h);
// The interleaved values of the view, [first, end), before the pixel merge.
struct ValueRange {
    int64_t first;
    int64_t end;
};
ValueRange WaveformValues(int64_t valueCount, int channels, int sampleRate, double zoom,
                          int scrollOffset, int w);

}  // namespace KvmTimeline
