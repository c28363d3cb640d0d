#pragma once

#include <wx/timer.h>
#include <wx/window.h>

class GuiEngineOutlet;

// The engine's hidden window on the GUI side. The engine itself needs no
// display; this shell starts its clock and runs its idle pass, which resolves
// waiting multi-zone hits. Idle events alone would stall while the main
// window is hidden or iconised, so a short timer drives the pass as well.
// The same tick hands the engine's pending meter levels to the strips.
class EngineWindow : public wxWindow {
public:
    // Period of the idle pass timer: the resolution of multi-zone wait times.
    static constexpr int IDLE_PASS_MS = 1;

    EngineWindow(wxWindow* parent, GuiEngineOutlet* outlet);
    ~EngineWindow() override;

    // Stops the timer and the idle pass (at shutdown, before the track
    // stores go).
    void Stop();

private:
    void OnIdle(wxIdleEvent& event);
    void OnTimer(wxTimerEvent& event);
    void Pass();

    GuiEngineOutlet* outlet;
    wxTimer timer;
    bool running = true;
};
