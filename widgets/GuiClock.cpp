/*
 * Drives every subscriber from one wxTimer. Subscribe and Unsubscribe change the set and call
 * Retime, which runs the timer at the subscribers' shortest period, or stops it when none is left
 * or Stop holds it. Each firing calls Tick, which runs the subscribers at Now().
 */
#include "widgets/GuiClock.h"

#include <wx/timer.h>

class GuiClock::Timer : public wxTimer {
public:
    explicit Timer(GuiClock& owner) : clock(owner) {}
    void Notify() override { clock.Tick(); }

private:
    GuiClock& clock;
};

GuiClock::GuiClock() : timer(std::make_unique<Timer>(*this)) {}

GuiClock::~GuiClock() {
    timer->Stop();
}

ClockSubscribers::Id GuiClock::Subscribe(ClockSubscribers::Tick tick, int periodMs) {
    const ClockSubscribers::Id id = subscribers.Add(std::move(tick), periodMs);
    Retime();
    return id;
}

void GuiClock::Unsubscribe(ClockSubscribers::Id id) {
    subscribers.Remove(id);
    Retime();
}

ClockMillis GuiClock::Now() const {
    return timeSource ? timeSource() : MonotonicMillis();
}

void GuiClock::SetTimeSource(ClockTimeSource source) {
    timeSource = std::move(source);
}

void GuiClock::Tick() {
    subscribers.Run(Now());
}

void GuiClock::Start() {
    held = false;
    Retime();
}

void GuiClock::Stop() {
    held = true;
    Retime();
}

bool GuiClock::IsRunning() const {
    return timer->IsRunning();
}

int GuiClock::Interval() const {
    return timer->IsRunning() ? timer->GetInterval() : 0;
}

void GuiClock::Retime() {
    const int period = held ? 0 : subscribers.ShortestPeriod();
    if (period == 0) {
        if (timer->IsRunning()) timer->Stop();
    } else if (!timer->IsRunning() || timer->GetInterval() != period) {
        timer->Start(period, wxTIMER_CONTINUOUS);
    }
}
