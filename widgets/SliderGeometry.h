#pragma once
// Where a slider's thumbs sit and what value a pointer row stands for. The
// maximum lies at the top of the track, the minimum at its bottom; rows are
// those of a thumb's centre.

struct SliderTrack {
    int top = 0;     // (thumb height + 4) / 2
    int length = 0;  // client height - thumb height - 4
};

SliderTrack SliderTrackFor(int clientHeight, int thumbHeight);

// Row of the thumb centre for value v (clamped into the range first). An empty
// range (min = max) puts every value at the bottom row.
int SliderValueToPixel(float v, float minValue, float maxValue, SliderTrack track);

// Value at row y, not clamped. A track of one row or less has no travel:
// every row stands for the minimum.
float SliderPixelToValue(int y, float minValue, float maxValue, SliderTrack track);

// Value while dragging: the thumb's centre follows the pointer at the offset
// where it was grabbed. A track of one row or less has no travel: the value
// stays where it was.
float SliderDragValue(int y, int dragOffset, float minValue, float maxValue, SliderTrack track,
                      float current);

// Value of thumb j of n when the thumbs are spread evenly over 0..maxValue.
float SliderSpreadValue(int j, int n, float maxValue);

// Top-left corner of a thumb of the given size in a client area of the given width.
int SliderThumbX(int clientWidth, int thumbWidth);
int SliderThumbY(float v, float minValue, float maxValue, SliderTrack track, int thumbHeight);
