/*
 * Maps slider values to pixel rows and back, with the maximum at the top of the track. All row
 * arithmetic uses the top and length that SliderTrackFor derives.
 */
#include "widgets/SliderGeometry.h"

SliderTrack SliderTrackFor(int clientHeight, int thumbHeight) {
    SliderTrack track;
    track.top = (thumbHeight + 4) / 2;
    // Client 100 with thumb 10 gives top 7 and length 86, so thumb centres run from row 7 to row
    // 92.
    track.length = clientHeight - thumbHeight - 4;
    return track;
}

int SliderValueToPixel(float v, float minValue, float maxValue, SliderTrack track) {
    if (v < minValue) v = minValue;
    if (v > maxValue) v = maxValue;
    const float span = maxValue - minValue;
    const float r = span > 0.0f ? (v - minValue) / span : 0.0f;
    // An r of 1 gives row top, and an r of 0 gives top + length - 1; the cast truncates toward
    // zero.
    return static_cast<int>(track.top + track.length - 1 - r * (track.length - 1));
}

float SliderPixelToValue(int y, float minValue, float maxValue, SliderTrack track) {
    if (track.length <= 1) return minValue;
    // The inverse of the row formula: on that track, row 92 gives the minimum and row 7 the
    // maximum.
    return minValue + (static_cast<float>(track.top + track.length - y - 1) / (track.length - 1)) *
                          (maxValue - minValue);
}

float SliderDragValue(int y, int dragOffset, float minValue, float maxValue, SliderTrack track,
                      float current) {
    if (track.length <= 1) return current;
    return minValue + (maxValue - minValue) *
                          static_cast<float>(dragOffset + track.top + track.length - y - 1) /
                          (track.length - 1);
}

float SliderSpreadValue(int j, int n, float maxValue) {
    // Thumb 0 of 3 with maximum 100 is 25, and thumb 2 is 75.
    return (j + 1) * (maxValue / (n + 1));
}

int SliderThumbX(int clientWidth, int thumbWidth) {
    return (clientWidth - thumbWidth) / 2;
}

int SliderThumbY(float v, float minValue, float maxValue, SliderTrack track, int thumbHeight) {
    return SliderValueToPixel(v, minValue, maxValue, track) - thumbHeight / 2;
}
