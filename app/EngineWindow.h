#pragma once

#include "widgets/GuiClock.h"

#include <wx/window.h>

class GuiEngineOutlet;

// The engine's hidden window on the GUI side. The engine itself needs no
// display; this shell starts its clock and runs its idle pass, which resolves
// waiting multi-zone hits. Idle events alone would stall while the main
// window is hidden or iconised, so every tick of the GUI clock (1 ms, the
// resolution of multi-zone wait times) drives the pass as well. The same
// tick hands the engine's pending meter levels to the strips.
class EngineWindow : public wxWindow {
public:
    EngineWindow(wxWindow* parent, GuiEngineOutlet* outlet, GuiClock& clock);
    ~EngineWindow() override;

    // Stops the clock's ticks and the idle pass (at shutdown, before the
    // track stores go).
    void Stop();

private:
    void OnIdle(wxIdleEvent& event);
    void Pass();

    GuiEngineOutlet* outlet;
    ClockSubscription tick;
    bool running = true;
};
