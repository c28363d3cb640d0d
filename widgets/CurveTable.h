#pragma once
// The velocity curve: a polyline on the curve editor's field (x: input
// velocity left to right, y: output velocity bottom to top, in pixels) and the
// 127-entry table the engine applies as output = table[input - 1], floor and
// ceiling compression included. The functions work on any point type with int
// members x and y (the editor's wxPoint, a track's stored points).

#include <cstddef>
#include <vector>

constexpr int CURVE_WIDTH = 250;
constexpr int CURVE_HEIGHT = 200;
constexpr int CURVE_TABLE_SIZE = 127;
constexpr int CURVE_GRAB = 4;  // pixels: how near the pointer must come to a point or a segment

struct CurveCompressor {
    int floor = 0;
    int ceiling = 127;
    int floorAmount = 100;  // percent of the way below-floor values are pulled up to the floor
    int ceilingAmount =
        100;  // percent of the way above-ceiling values are pulled down to the ceiling
};

// Row where output value v is shown on a field of height h.
int CurveValueRow(int v, int h);

// Output value for a curve row y, then the compression.
int CurveValueOfRow(int y, int h, const CurveCompressor& compressor);

// Row of segment (x0, y0)-(x1, y1) at column x, as the table computes it: a
// segment whose ends share one x leaves the division out.
int CurveSegmentRow(int x0, int y0, int x1, int y1, int x);

// Whether pointer (mx, my) lies near segment (x0, y0)-(x1, y1), by its row at
// mx or (for a segment that is not flat) its column at my.
bool CurveSegmentNear(int x0, int y0, int x1, int y1, int mx, int my);

// Whether pointer (mx, my) lies within CURVE_GRAB pixels of (x, y) in both directions.
bool CurvePointNear(int x, int y, int mx, int my);

// Fills table[0..126] from the points; with fewer than two points it leaves
// the table as it is and returns false.
template <class Point>
bool ComputeCurveTable(const std::vector<Point>& points, int w, int h,
                       const CurveCompressor& compressor, int* table) {
    if (points.size() < 2) return false;
    std::size_t i = 0;
    for (int j = 1; j <= CURVE_TABLE_SIZE; ++j) {
        const int x = static_cast<int>((w / 127.0) * j);
        if (i + 2 < points.size() && points[i + 1].x < x) ++i;
        const int y =
            CurveSegmentRow(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, x);
        table[j - 1] = CurveValueOfRow(y, h, compressor);
    }
    return true;
}

// Inserts p between the first neighbours whose x lie strictly on either side
// of p.x; an empty curve takes p as its first point. Returns whether p went in.
template <class Point>
bool CurveInsertPoint(std::vector<Point>& points, const Point& p) {
    if (points.empty()) {
        points.push_back(p);
        return true;
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (points[i].x < p.x && p.x < points[i + 1].x) {
            points.insert(points.begin() + static_cast<std::ptrdiff_t>(i) + 1, p);
            return true;
        }
    }
    return false;
}
