#include "app/EngineWindow.h"

#include "app/GuiEngineOutlet.h"
#include "engine/Process.h"

EngineWindow::EngineWindow(wxWindow* parent, GuiEngineOutlet* engineOutlet)
    : outlet(engineOutlet), timer(this) {
    SetExtraStyle(wxWS_EX_PROCESS_IDLE);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel");
    Hide();
    Process::StartClock();
    Bind(wxEVT_IDLE, &EngineWindow::OnIdle, this);
    Bind(wxEVT_TIMER, &EngineWindow::OnTimer, this, timer.GetId());
    timer.Start(IDLE_PASS_MS);
}

EngineWindow::~EngineWindow() {
    Stop();
}

void EngineWindow::Stop() {
    running = false;
    timer.Stop();
}

void EngineWindow::OnIdle(wxIdleEvent& event) {
    Pass();
    event.Skip();
}

void EngineWindow::OnTimer(wxTimerEvent&) {
    Pass();
}

void EngineWindow::Pass() {
    if (!running) return;
    Process::OnIdle();
    if (outlet) {
        outlet->DeliverMeterLevels();
        outlet->DeliverLines();
    }
}
