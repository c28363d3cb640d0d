#include "widgets/CurveTable.h"

int CurveValueRow(int v, int h) {
    return static_cast<int>(h - h / 127.0 * v);
}

int CurveValueOfRow(int y, int h, const CurveCompressor& c) {
    int v = 127 - static_cast<int>(y / (h / 127.0));
    if (v < c.floor) v = v + (c.floor - v) * c.floorAmount / 100;
    if (v > c.ceiling) v = v + (c.ceiling - v) * c.ceilingAmount / 100;
    // Points inside the field give 0..127 already; a vertical segment (kit
    // files can hold one) or a curve that stops short of the field's edges
    // extrapolates beyond it, and the engine sends these values as velocities.
    if (v < 0) v = 0;
    if (v > 127) v = 127;
    return v;
}

int CurveSegmentRow(int x0, int y0, int x1, int y1, int x) {
    if (x1 == x0) return y0 + (y1 - y0) * (x - x0);
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

bool CurveSegmentNear(int x0, int y0, int x1, int y1, int mx, int my) {
    const bool flat = y0 == y1;
    // A vertical segment (kit files can hold one) takes the row as the table does.
    const int ys = flat ? y0 : CurveSegmentRow(x0, y0, x1, y1, mx);
    bool near = my - CURVE_GRAB < ys && ys < my + CURVE_GRAB;
    if (!flat) {
        const int xs = x0 + (my - y0) * (x1 - x0) / (y1 - y0);
        near = near || (mx - CURVE_GRAB < xs && xs < mx + CURVE_GRAB);
    }
    return near && x0 - CURVE_GRAB < mx && mx < x1 + CURVE_GRAB;
}

bool CurvePointNear(int x, int y, int mx, int my) {
    return mx - CURVE_GRAB < x && x < mx + CURVE_GRAB && my - CURVE_GRAB < y && y < my + CURVE_GRAB;
}
