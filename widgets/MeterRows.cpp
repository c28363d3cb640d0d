/*
 * Works out how many rows a meter level lights, each row's colour and which rows stay dark.
 */
#include "widgets/MeterRows.h"

int MeterBarHeight(int level, int height) {
    return level * height / 100;
}

MeterColour MeterRowColour(int d, int height) {
    MeterColour c;
    if (height <= 0) return c;
    const int e = d * 100 / height;
    // Row 25 of 100 gives e 25 and f 126, so red 126 and green 255.
    const int f = 2 * (e * 255 / 100);
    if (e <= 50) {
        c.red = f;
        c.green = 255;
    } else {
        c.red = 255;
        c.green = ((255 - f) % 256 + 256) % 256;
    }
    return c;
}

bool MeterRowIsDark(int d, int barHeight, int segment) {
    return d % segment == segment - 1 && d != barHeight - 1;
}
