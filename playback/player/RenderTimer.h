#pragma once
// The player's render timer: it asks the GUI clock for a tick every screen
// frame and asks the canvas to repaint itself on each tick, for as long as
// the timer lives.

#include <wx/window.h>

#include "widgets/GuiClock.h"
#include "widgets/ScreenFrame.h"

class RenderTimer {
public:
    RenderTimer(GuiClock& clock, wxWindow* canvas)
        : canvas(canvas),
          ticks(clock, [this](ClockMillis) { this->canvas->Refresh(true); },
                ScreenFrameMs(canvas)) {}

private:
    wxWindow* canvas;
    ClockSubscription ticks;
};
