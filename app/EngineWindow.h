#pragma once

#include <wx/window.h>

class GuiEngineOutlet;

// The engine's hidden window on the GUI side. The engine itself needs no
// display; this shell starts its clock and hands the engine's pending meter
// levels and lines to the windows whenever the engine posts something (the
// outlet wakes the GUI thread) and on the window's idle events. With nothing
// posted it costs nothing. Waiting multi-zone hits are not resolved here but
// on the playback thread, so that they leave on time whatever the GUI thread
// does (a message box open, a kit loading).
class EngineWindow : public wxWindow {
public:
    EngineWindow(wxWindow* parent, GuiEngineOutlet* outlet);
    ~EngineWindow() override;

    // Stops the pass (at shutdown, before the track stores go).
    void Stop();

private:
    void OnIdle(wxIdleEvent& event);
    void Pass();

    GuiEngineOutlet* outlet;
    bool running = true;
};
