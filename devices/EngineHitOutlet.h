#pragma once
#include "devices/HitOutlet.h"

class TrackStore;

// The program's hit outlet: scales a peak by the zone of the live kit that
// listens to the input and hands the hit to the engine as an audio signal.
class EngineHitOutlet : public HitOutlet {
public:
    explicit EngineHitOutlet(TrackStore* store) : store(store) {}

    // Reads the zones under the engine lock, held only for the scan: a track
    // deletion moves records under the same lock, so a hit never sees half of
    // one. The lock is released before the hit goes to the engine, which takes
    // it itself.
    float ZoneHitLevel(int inputId, float peak) override;
    void SendHit(const std::string& deviceName, int deviceIndex,
                 std::vector<unsigned char>& message) override;

private:
    TrackStore* store;
};
