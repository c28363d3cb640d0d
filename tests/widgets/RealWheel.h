#pragma once
// Wheel turns through the X server, for tests that need the window system's
// own delivery of the wheel (which window gets it, on which axis).

// X's pointer buttons for the wheel: 4 and 5 turn it, 6 and 7 scroll sideways.
enum class RealWheel { Up = 4, Down = 5, Left = 6, Right = 7 };

// Turns the wheel one step wherever the pointer is; false without an X display.
bool TurnRealWheel(RealWheel direction);
