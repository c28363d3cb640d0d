#pragma once
#include "devices/HitOutlet.h"

class TrackStore;

// The program's hit outlet: scales a peak by the zone of the live kit that
// listens to the input and hands the hit to the engine as an audio signal.
class EngineHitOutlet : public HitOutlet {
public:
    explicit EngineHitOutlet(TrackStore* store) : store(store) {}

    // Reads the zones and sends the hit in one hold of the engine lock: a
    // track deletion moves records under the same lock, so a hit never sees
    // half of one, and the kit cannot change between the lookup and the send.
    float ReportHit(int inputId, float peak, double noiseFloor, const std::string& deviceName,
                    int deviceIndex, std::vector<unsigned char>& message) override;
    // Each of these takes the lock for itself.
    float ZoneHitLevel(int inputId, float peak) override;
    void SendHit(const std::string& deviceName, int deviceIndex,
                 std::vector<unsigned char>& message) override;

private:
    float ZoneHitLevelLocked(int inputId, float peak) const;

    TrackStore* store;
};
