#pragma once

#include "widgets/GuiClock.h"

#include <memory>
#include <wx/window.h>

class GuiEngineOutlet;

// The engine's hidden window on the GUI side. The engine itself needs no
// display; this shell starts its clock and runs its pass on the GUI thread:
// it hands the engine's pending meter levels and lines to the windows and
// resolves waiting multi-zone hits. The pass runs when the engine posts
// something (the outlet wakes the GUI thread), on the window's idle events,
// and every tick of the GUI clock (1 ms, the resolution of multi-zone wait
// times) while a multi-zone group waits; with nothing posted and nothing
// waiting it asks nothing of the clock.
class EngineWindow : public wxWindow {
public:
    EngineWindow(wxWindow* parent, GuiEngineOutlet* outlet, GuiClock& clock);
    ~EngineWindow() override;

    // Stops the pass (at shutdown, before the track stores go).
    void Stop();

    // Whether the pass asks the GUI clock for ticks now.
    bool Ticking() const { return tick != nullptr; }

private:
    void OnIdle(wxIdleEvent& event);
    void Pass();

    GuiEngineOutlet* outlet;
    GuiClock& clock;
    std::unique_ptr<ClockSubscription> tick;
    bool running = true;
};
