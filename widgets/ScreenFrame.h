#pragma once
// The screen's frame period: what moves on screen needs no tick more often.

class wxWindow;

// A frame where the display does not tell its refresh rate (60 Hz).
constexpr int DEFAULT_FRAME_MS = 16;

// Milliseconds per frame of the display that shows `window` (of the first
// display without one).
int ScreenFrameMs(const wxWindow* window);
