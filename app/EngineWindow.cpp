/*
 * Keeps a hidden panel whose Pass hands the outlet's meter levels and lines on, on the GUI thread,
 * both from idle events and from the outlet's wake work. Stop unhooks the wake work and turns
 * later passes into no-ops.
 */
#include "app/EngineWindow.h"

#include "app/GuiEngineOutlet.h"
#include "engine/Process.h"

EngineWindow::EngineWindow(wxWindow* parent, GuiEngineOutlet* engineOutlet)
    : outlet(engineOutlet) {
    SetExtraStyle(wxWS_EX_PROCESS_IDLE);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel");
    Hide();
    Process::StartClock();
    Bind(wxEVT_IDLE, &EngineWindow::OnIdle, this);
    if (outlet) outlet->SetWakeWork([this] { Pass(); });
}

EngineWindow::~EngineWindow() {
    Stop();
}

void EngineWindow::Stop() {
    if (running && outlet) outlet->SetWakeWork(nullptr);
    running = false;
}

void EngineWindow::OnIdle(wxIdleEvent& event) {
    Pass();
    event.Skip();
}

void EngineWindow::Pass() {
    if (!running) return;
    if (outlet) {
        outlet->DeliverMeterLevels();
        outlet->DeliverLines();
    }
}
