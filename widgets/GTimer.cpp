/*
 * Runs the global meter clock. Create makes one GTimer on the GUI clock, and meters register in a
 * packed array. Wake subscribes Notify at one screen frame, and Notify steps every animating
 * meter, then stops once none moves.
 */
#include "widgets/GTimer.h"

#include "widgets/GMeter.h"
#include "widgets/ScreenFrame.h"

GTimer* meterTimer = nullptr;

GTimer::GTimer(GuiClock* guiClock) : clock(guiClock), frameMs(ScreenFrameMs(nullptr)) {}

GTimer::~GTimer() {
    Stop();
    // Cleared here too, so a timer deleted directly leaves no dangling global.
    if (meterTimer == this) meterTimer = nullptr;
}

GTimer* GTimer::Create(GuiClock& clock) {
    if (!meterTimer) meterTimer = new GTimer(&clock);
    return meterTimer;
}

void GTimer::Destroy() {
    delete meterTimer;
    meterTimer = nullptr;
}

bool GTimer::IsRunning() const {
    return clock && clock->IsRunning() && clock->IsSubscribed(tick);
}

void GTimer::Stop() {
    if (clock) clock->Unsubscribe(tick);
    tick = ClockSubscribers::NONE;
}

void GTimer::Wake() {
    // A Wake while already subscribed changes nothing, so subscriptions never stack.
    if (!clock || clock->IsSubscribed(tick)) return;
    tick = clock->Subscribe([this](ClockMillis) { Notify(); }, frameMs);
}

bool GTimer::AddMeter(GMeter* meter) {
    if (meterCount >= MAX_METERS) return false;
    meters[meterCount++] = meter;
    return true;
}

void GTimer::RemoveMeter(GMeter* meter) {
    for (int i = 0; i < meterCount; ++i) {
        if (meters[i] != meter) continue;
        // Later entries shift down one place, keeping the table packed and in order for Notify's
        // loop.
        for (int j = i; j + 1 < meterCount; ++j) meters[j] = meters[j + 1];
        meters[--meterCount] = nullptr;
        return;
    }
}

void GTimer::Notify() {
    bool moving = false;
    for (int i = 0; i < meterCount; ++i) {
        GMeter* meter = meters[i];
        if (!meter->Animating()) continue;
        meter->AnimateStep(meter->Elapsed());
        moving = moving || meter->Animating();
    }
    if (!moving) Stop();
}
