#pragma once
// The player's render timer: on every tick of the GUI clock (1 ms) it asks
// the canvas to repaint itself, for as long as the timer lives.

#include <wx/window.h>

#include "widgets/GuiClock.h"

class RenderTimer {
public:
    RenderTimer(GuiClock& clock, wxWindow* canvas)
        : canvas(canvas), ticks(clock, [this](ClockMillis) { this->canvas->Refresh(true); }) {}

private:
    wxWindow* canvas;
    ClockSubscription ticks;
};
