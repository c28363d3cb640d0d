#pragma once
#include <algorithm>

#include "devices/HitOutlet.h"
#include "engine/TrackStore.h"

// The program's hit outlet: scales a peak by the zone of the live kit that
// listens to the input and hands the hit to the engine as an audio signal.
class EngineHitOutlet : public HitOutlet {
public:
    explicit EngineHitOutlet(TrackStore* store) : store(store) {}

    // Reads the zones and sends the hit in one hold of the engine lock: a
    // track deletion moves records under the same lock, so a hit never sees
    // half of one, and the kit cannot change between the lookup and the send.
    // Which inputs are zones of one track is read in the same hold, from the
    // zones themselves, so it is never older than the kit the hit plays.
    float ReportHit(int inputId, float peak, double noiseFloor, const std::string& deviceName,
                    int deviceIndex, std::vector<unsigned char>& message,
                    const std::vector<int>& louder) override;
    // Each of these takes the lock for itself.
    bool ZonesOfOneTrack(int inputA, int inputB) override;
    float ZoneHitLevel(int inputId, float peak) override;
    void SendHit(const std::string& deviceName, int deviceIndex,
                 std::vector<unsigned char>& message) override;

private:
    float ZoneHitLevelLocked(int inputId, float peak) const;
    bool ZonesOfOneTrackLocked(int inputA, int inputB) const;
    // Runs `f(record, zoneCount)` for every track of the kit, in order, with
    // counts bounded to the table; the engine lock is held.
    template <class F>
    void ForEachTrack(F f) const {
        if (store == nullptr) return;
        const int trackCount = std::clamp<int>(store->trackCount, 0, TrackStore::MAX_TRACKS);
        for (int t = 1; t <= trackCount; ++t)
            f(store->tracks[t], std::clamp<int>(store->tracks[t].zoneCount, 0, TrackRecord::ZONES));
    }

    TrackStore* store;
};
