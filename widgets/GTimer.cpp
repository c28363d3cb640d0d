#include "widgets/GTimer.h"

#include "widgets/GMeter.h"

GTimer* meterTimer = nullptr;

GTimer::GTimer() {
    Start(1, wxTIMER_CONTINUOUS);
}

GTimer::~GTimer() {
    Stop();
    if (meterTimer == this) meterTimer = nullptr;
}

GTimer* GTimer::Create() {
    if (!meterTimer) meterTimer = new GTimer;
    return meterTimer;
}

void GTimer::Destroy() {
    delete meterTimer;
    meterTimer = nullptr;
}

bool GTimer::AddMeter(GMeter* meter) {
    if (meterCount >= MAX_METERS) return false;
    meters[meterCount++] = meter;
    return true;
}

void GTimer::RemoveMeter(GMeter* meter) {
    for (int i = 0; i < meterCount; ++i) {
        if (meters[i] != meter) continue;
        for (int j = i; j + 1 < meterCount; ++j) meters[j] = meters[j + 1];
        meters[--meterCount] = nullptr;
        return;
    }
}

void GTimer::Notify() {
    for (int i = 0; i < meterCount; ++i) {
        GMeter* meter = meters[i];
        if (meter->Animating()) meter->AnimateStep(meter->Elapsed());
    }
}
