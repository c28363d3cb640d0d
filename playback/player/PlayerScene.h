#pragma once
// The media player's scene in numbers: where a note stands on the road, the
// columns, the camera, where a scene point lands on the screen, and the five
// picture buttons along the bottom edge (the drum types' colours are the
// media views' shared table, playback/KvmDrumColours.h). No OpenGL and
// no window here, so the geometry is tested without a display.

#include <array>
#include <cstdint>
#include <vector>

#include "playback/KvmEvent.h"

namespace PlayerScene {

// The road: columns from x = -5 to 5, from the hit line (y = 0) to y = 100.
constexpr float ROAD_LEFT = -5.0f;
constexpr float ROAD_RIGHT = 5.0f;
constexpr float ROAD_WIDTH = ROAD_RIGHT - ROAD_LEFT;
constexpr float ROAD_LENGTH = 100.0f;
constexpr float BORDER_WIDTH = 0.1f;
// Half the thickness of a note's bar and of a column's marker on the hit line.
constexpr float BAR_HALF = 0.1f;

constexpr float START_SPEED = 0.008f;  // scene units a millisecond: 12.5 s on the road
constexpr float FIELD_OF_VIEW = 75.0f;
constexpr float NEAR_PLANE = 0.1f;
constexpr float FAR_PLANE = 100.0f;
constexpr float EYE_DISTANCE = 15.0f;

using ColumnMap = KvmColumnMap;

struct Camera {
    float translateX = 0, translateY = -7, translateZ = 2;
    float rotateX = -20, rotateY = 0, rotateZ = 0;
    float eyeX = 0, eyeY = 0, eyeZ = 0;  // offset of the eye from (0, 0, 15)
};

// Where a note recorded at `time` stands when the clock shows `now`: it
// reaches the hit line when the clock shows time - latency.
float NoteY(float speed, float latency, int64_t time, int64_t now);

// The part of a note's bar centred at y that lies on the road, between the
// hit line and the road's far end; false when none of it does. A hit that
// has passed the hit line would otherwise be drawn under the road, where the
// camera puts it at the bottom edge beside the buttons.
bool BarOnRoad(float y, float& bottom, float& top);

// The number of columns: the highest column number in the map.
int ColumnCount(const ColumnMap& columnOfNote);

// Left and right edge of column c (numbered from 1) of `width` units.
struct Span {
    float left, right;
};
Span ColumnSpan(int column, float width);

// A scene point as the player's camera shows it on a canvas of the given
// size: pixels from the left and from the top. False when the point lies
// behind the eye or the canvas has no area.
bool ProjectToScreen(const Camera& camera, float x, float y, float z, int width, int height,
                     double& screenX, double& screenY);

// The five picture buttons, left to right along the bottom edge.
enum Button { LOAD_BUTTON, PLAY_BUTTON, STOP_BUTTON, EDITOR_BUTTON, SETTINGS_BUTTON, BUTTONS };
struct ButtonPlace {
    const char* label;
    int x, width, height;
};
const std::array<ButtonPlace, BUTTONS>& ButtonPlaces();
// The button under a click at (x, y) strictly inside it on a canvas
// `height` pixels high; BUTTONS for none.
Button ButtonAt(int x, int y, int height);

}  // namespace PlayerScene
