/*
 * Converts between milliseconds, zoom, scroll offset and pixels for the media editor's timeline.
 * Truncate guards every division by zoom, and the row and waveform layouts derive from
 * BandsHeight.
 */
#include "playback/KvmTimeline.h"

#include <algorithm>
#include <cmath>

namespace KvmTimeline {

namespace {

// Zoom values stay on whole steps, so that repeated steps land exactly on
// the ends and never drift past them.
double OnStep(double zoom) {
    // Rounds to a whole count of steps, then clamps. For example, 0.97 + 0.05 = 1.02, which rounds
    // to 20 steps, so the result is 1.0.
    return std::clamp(std::round(zoom / ZOOM_STEP) * ZOOM_STEP, MIN_ZOOM, MAX_ZOOM);
}

// Rounds toward zero what zoom products and quotients give: zoom steps such
// as 0.1 are not exact in binary, and 695 / 0.1 must give 6950, not 6949.
int64_t Truncate(double value) {
    // Nudges the value 1e-6 away from zero before truncating, so a result just short of a whole
    // number counts as that number.
    return static_cast<int64_t>(value + (value < 0 ? -1e-6 : 1e-6));
}

}  // namespace

double ZoomIn(double zoom) {
    return OnStep(zoom + ZOOM_STEP);
}

double ZoomOut(double zoom) {
    return OnStep(zoom - ZOOM_STEP);
}

int TimelineWidth(int32_t audioLengthMs, double zoom) {
    return audioLengthMs > 0 ? static_cast<int>(Truncate(audioLengthMs * zoom)) : 0;
}

double TimeToX(int64_t timeMs, double zoom, int scrollOffset) {
    return static_cast<double>(timeMs) * zoom - scrollOffset;
}

int64_t XToTime(int x, double zoom, int scrollOffset) {
    return Truncate((static_cast<double>(scrollOffset) + x) / zoom);
}

int BandsHeight(int h) {
    return std::max(h - CONTROLS_HEIGHT, 0);
}

double RowHeight(int h) {
    // The rows take three quarters of the band height. For example, h = 450 gives 400 × 0.75 / 40
    // = 7.5 pixels per row.
    return BandsHeight(h) * 0.75 / ROWS;
}

int FollowCursor(int64_t cursorMs, int scrollOffset, int w, double zoom) {
    const auto beyond = [&](int64_t offset) {
        // A cursor is beyond the view when its time lies past the pixel 5 in from the right edge.
        return cursorMs > Truncate(static_cast<double>(offset + w - 5) / zoom);
    };
    if (!beyond(scrollOffset)) return scrollOffset;
    // A page is w - 25 pixels; a narrow view still moves on.
    const int64_t page = std::max(w - 25, 1);
    // Jump close to the page that shows the cursor, then page on from there.
    const double behind = static_cast<double>(cursorMs) * zoom - (scrollOffset + w - 5);
    // Example with w = 825 (page 800), zoom 0.1, offset 0 and cursor 50000: behind = 4180, giving
    // 5 − 1 = 4 pages and offset 3200. The loop then reaches 4800, where the view ends at 56200
    // ms.
    int64_t offset = scrollOffset + std::max<int64_t>(Truncate(behind / page) - 1, 0) * page;
    while (beyond(offset)) offset += page;
    // Clamped because repeated paging can pass the int range.
    return static_cast<int>(std::min<int64_t>(offset, INT32_MAX));
}

int EventAt(const KvmEventList& events, int x, int y, double zoom, int scrollOffset,
            int h) {
    const double rh = RowHeight(h);
    int found = -1;
    for (size_t i = 0; i < events.size(); ++i) {
        const double x0 = TimeToX(events[i].time, zoom, scrollOffset);
        const int k = events[i].note;
        // Row k spans rh·(k−1) to rh·k with strict bounds, so a pointer exactly on a row border
        // hits no row.
        if (x > x0 - 1 && x < x0 + EVENT_WIDTH + 1 && y > rh * (k - 1) && y < rh * k)
            found = static_cast<int>(i);
    }
    return found;
}

size_t EventsInView(const KvmEventList& events, double zoom, int scrollOffset, int w) {
    const int64_t viewEnd = Truncate((static_cast<double>(scrollOffset) + w) / zoom);
    size_t i = 0;
    while (i < events.size() && events[i].time <= viewEnd) ++i;
    return i;
}

ValueRange WaveformValues(int64_t valueCount, int channels, int sampleRate, double zoom,
                          int scrollOffset, int w) {
    if (channels <= 0 || sampleRate <= 0 || valueCount <= 0) return {0, 0};
    const double startMs = scrollOffset / zoom;
    const double endMs = (static_cast<double>(scrollOffset) + w) / zoom;
    const double perMs = static_cast<double>(sampleRate) * channels / 1000.0;
    // For example, 44100 Hz stereo gives perMs = 88.2. With zoom 0.1, offset 100 and w 800, this
    // yields values 88200 to 793800, clamped to valueCount.
    const int64_t first = std::clamp<int64_t>(Truncate(startMs * perMs), 0, valueCount);
    const int64_t end = std::clamp<int64_t>(Truncate(endMs * perMs), first, valueCount);
    return {first, end};
}

std::vector<Point> WaveformStrip(const float* values, int64_t valueCount, int channels,
                                 int sampleRate, double zoom, int scrollOffset, int w, int h) {
    std::vector<Point> strip;
    const ValueRange range =
        WaveformValues(valueCount, channels, sampleRate, zoom, scrollOffset, w);
    if (range.end <= range.first || values == nullptr) return strip;
    // A value of 0 lands at seven eighths of the band height, below the three quarters taken by
    // the rows.
    const double band = 0.125 * BandsHeight(h);
    const double pixelsPerFrame = 1000.0 * zoom / sampleRate;
    int column = 0;
    int firstY = 0, lowY = 0, highY = 0, lastY = 0;
    bool open = false;
    const auto close = [&] {
        if (!open) return;
        for (int y : {firstY, lowY, highY, lastY}) strip.push_back({column, y});
    };
    for (int64_t i = range.first; i < range.end; ++i) {
        // Integer division by channels gives every channel of a frame the same x.
        const int x = static_cast<int>(Truncate((i / channels) * pixelsPerFrame - scrollOffset));
        const int y = static_cast<int>(band * (7 + values[i]));
        // A change of column closes the previous column's four points before starting the new one.
        if (!open || x != column) {
            close();
            column = x;
            firstY = lowY = highY = y;
            open = true;
        }
        lowY = std::min(lowY, y);
        highY = std::max(highY, y);
        lastY = y;
    }
    // Emits the last column, which no later change of x closes.
    close();
    return strip;
}

}  // namespace KvmTimeline
