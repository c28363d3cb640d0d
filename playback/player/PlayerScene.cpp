/*
 * Pure geometry of the player's road: note positions, bar clipping, column edges, the camera's
 * transform and perspective redone in doubles, and the button layout and hit test.
 */
#include "playback/player/PlayerScene.h"

#include <algorithm>
#include <cmath>

namespace PlayerScene {

float NoteY(float speed, float latency, int64_t time, int64_t now) {
    // With speed 0.008 and latency 0, a hit at 5000 ms stands at y = 40 - 20 = 20 when now is 2500
    // and reaches y = 0 at 5000; a positive latency brings it there earlier.
    return speed * (static_cast<float>(time) - latency) - speed * static_cast<float>(now);
}

bool BarOnRoad(float y, float& bottom, float& top) {
    // Both ends are clamped: y = -0.05 keeps 0 to 0.05 and is drawn, while y = -0.1 leaves 0 to 0
    // and fails bottom < top.
    bottom = std::max(y - BAR_HALF, 0.0f);
    top = std::min(y + BAR_HALF, ROAD_LENGTH);
    return bottom < top;
}

int ColumnCount(const ColumnMap& columnOfNote) {
    // A map with no positive entry gives 0 columns.
    return std::max(0, *std::max_element(columnOfNote.begin(), columnOfNote.end()));
}

Span ColumnSpan(int column, float width) {
    // Width 2: column 1 spans -5 to -3, column 5 spans 3 to 5.
    const float left = width * static_cast<float>(column - 1) + ROAD_LEFT;
    return {left, left + width};
}

namespace {

using Vector = std::array<double, 3>;

constexpr double PI = 3.14159265358979323846;

// Rotation of v by `degrees` about one axis (0 x, 1 y, 2 z), as glRotate.
Vector Rotate(const Vector& v, double degrees, int axis) {
    const double c = std::cos(degrees * PI / 180.0), s = std::sin(degrees * PI / 180.0);
    // a and b are the other two axes taken cyclically, so a turn about z moves x toward y.
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    Vector r = v;
    r[a] = c * v[a] - s * v[b];
    r[b] = s * v[a] + c * v[b];
    return r;
}

Vector Minus(const Vector& p, const Vector& q) {
    return {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
}

double Dot(const Vector& p, const Vector& q) {
    return p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
}

Vector Cross(const Vector& p, const Vector& q) {
    return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}

Vector Normal(const Vector& v) {
    const double length = std::sqrt(Dot(v, v));
    return {v[0] / length, v[1] / length, v[2] / length};
}

}  // namespace

bool ProjectToScreen(const Camera& camera, float x, float y, float z, int width, int height,
                     double& screenX, double& screenY) {
    if (width <= 0 || height <= 0) return false;
    // The scene's own turn: Rx(Ry(Rz(p + t))).
    Vector p = {x + camera.translateX, y + camera.translateY, z + camera.translateZ};
    p = Rotate(p, camera.rotateZ, 2);
    p = Rotate(p, camera.rotateY, 1);
    p = Rotate(p, camera.rotateX, 0);
    // The eye looks at the origin with y up.
    const Vector eye = {camera.eyeX, camera.eyeY, camera.eyeZ + EYE_DISTANCE};
    const Vector forward = Normal(Minus({0, 0, 0}, eye));
    // As gluLookAt builds it: side is forward crossed with world y, and up is recomputed from side
    // and forward so the three are perpendicular.
    const Vector side = Normal(Cross(forward, {0, 1, 0}));
    const Vector up = Cross(side, forward);
    const Vector d = Minus(p, eye);
    const double depth = Dot(d, forward);
    if (depth <= 0) return false;
    // A 75 degree field gives f = 1/tan(37.5°) ≈ 1.30; ndc x from -1 to 1 maps to 0 to width, and
    // y is flipped so +1 is the top row.
    const double f = 1.0 / std::tan(FIELD_OF_VIEW / 2.0 * PI / 180.0);
    const double aspect = static_cast<double>(width) / height;
    const double ndcX = f / aspect * Dot(d, side) / depth;
    const double ndcY = f * Dot(d, up) / depth;
    screenX = (ndcX + 1.0) / 2.0 * width;
    screenY = (1.0 - ndcY) / 2.0 * height;
    return true;
}

const std::array<ButtonPlace, BUTTONS>& ButtonPlaces() {
    // Each x is the previous button's x plus its width, so the buttons abut.
    static const std::array<ButtonPlace, BUTTONS> places = {{{"LOAD", 0, 52, 23},
                                                             {"Play", 52, 52, 23},
                                                             {"Stop", 104, 52, 23},
                                                             {"EDITOR", 156, 92, 23},
                                                             {"Settings", 248, 92, 23}}};
    return places;
}

Button ButtonAt(int x, int y, int height) {
    for (int b = 0; b < BUTTONS; ++b) {
        const ButtonPlace& place = ButtonPlaces()[b];
        const int top = height - place.height;
        // On a 600-pixel canvas Play covers x 53 to 103 and y 578 to 599; a click at x = 52, its
        // edge, finds no button.
        if (x > place.x && x < place.x + place.width && y > top && y < top + place.height)
            return static_cast<Button>(b);
    }
    return BUTTONS;
}

}  // namespace PlayerScene
