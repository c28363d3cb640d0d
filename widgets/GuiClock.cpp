#include "widgets/GuiClock.h"

#include <wx/timer.h>

class GuiClock::Timer : public wxTimer {
public:
    explicit Timer(GuiClock& owner) : clock(owner) {}
    void Notify() override { clock.Tick(); }

private:
    GuiClock& clock;
};

GuiClock::GuiClock() : timer(std::make_unique<Timer>(*this)) {
    Start();
}

GuiClock::~GuiClock() {
    timer->Stop();
}

ClockSubscribers::Id GuiClock::Subscribe(ClockSubscribers::Tick tick) {
    return subscribers.Add(std::move(tick));
}

void GuiClock::Unsubscribe(ClockSubscribers::Id id) {
    subscribers.Remove(id);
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
    timer->Start(PERIOD_MS, wxTIMER_CONTINUOUS);
}

void GuiClock::Stop() {
    timer->Stop();
}

bool GuiClock::IsRunning() const {
    return timer->IsRunning();
}
