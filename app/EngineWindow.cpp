#include "app/EngineWindow.h"

#include "app/GuiEngineOutlet.h"
#include "engine/Process.h"

EngineWindow::EngineWindow(wxWindow* parent, GuiEngineOutlet* engineOutlet, GuiClock& guiClock)
    : outlet(engineOutlet), clock(guiClock) {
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
    tick.reset();
}

void EngineWindow::OnIdle(wxIdleEvent& event) {
    Pass();
    event.Skip();
}

void EngineWindow::Pass() {
    if (!running) return;
    Process::OnIdle();
    if (outlet) {
        outlet->DeliverMeterLevels();
        outlet->DeliverLines();
    }
    // A waiting multi-zone group is resolved on time even with no event
    // coming: the clock ticks the pass until no group waits.
    if (Process::ResolverPending()) {
        if (!tick) tick = std::make_unique<ClockSubscription>(clock, [this](ClockMillis) { Pass(); });
    } else {
        tick.reset();
    }
}
