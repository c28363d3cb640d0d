#pragma once
// The rows of a level meter's bar: how many rows a level lights, which rows
// stay dark, and the colour of each row (green at the bottom through yellow
// to red at the top).

struct MeterColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const MeterColour& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
};

constexpr int METER_SEGMENT = 5;  // every fifth row is dark

// Rows lit by a level 0..100 on a meter of the given height.
int MeterBarHeight(int level, int height);

// Colour of row d (0 = bottom) on a meter of the given height.
MeterColour MeterRowColour(int d, int height);

// Row d of a bar of barHeight rows stays dark: rows 4, 9, 14, ... except the top row.
bool MeterRowIsDark(int d, int barHeight, int segment = METER_SEGMENT);
