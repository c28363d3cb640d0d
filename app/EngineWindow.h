#pragma once

#include "widgets/GuiClock.h"

#include <wx/window.h>

class GuiEngineOutlet;

// The engine's hidden window on the GUI side. The engine itself needs no
// display; this shell starts its clock and, on every tick of the GUI clock
// and every idle event, hands the engine's pending meter levels and lines to
// the windows. Waiting multi-zone hits are not resolved here but on the
// playback thread, so that they leave on time whatever the GUI thread does
// (a message box open, a kit loading).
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
