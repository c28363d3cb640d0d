#include "devices/EngineHitOutlet.h"

#include <algorithm>

#include "devices/HitVelocity.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

float EngineHitOutlet::ReportHit(int inputId, float peak, double noiseFloor,
                                 const std::string& deviceName, int deviceIndex,
                                 std::vector<unsigned char>& message) {
    // The zone's level and the hit it makes are one step for the engine.
    return Process::Edit([&] {
        const float level = ZoneHitLevelLocked(inputId, peak);
        const int velocity = HitVelocity(level, noiseFloor);
        if (velocity > 0) {
            message[2] = static_cast<unsigned char>(velocity);
            Process::SendLocked(SIGNAL_AUDIO, deviceName, deviceIndex, message);
        }
        return level;
    });
}

float EngineHitOutlet::ZoneHitLevel(int inputId, float peak) {
    return Process::Edit([&] { return ZoneHitLevelLocked(inputId, peak); });
}

float EngineHitOutlet::ZoneHitLevelLocked(int inputId, float peak) const {
    float level = peak;
    if (store == nullptr) return level;
    const int trackCount = std::clamp<int>(store->trackCount, 0, TrackStore::MAX_TRACKS);
    for (int t = 1; t <= trackCount; ++t) {
        const TrackRecord& track = store->tracks[t];
        const int zones = std::clamp<int>(track.zoneCount, 0, TrackRecord::ZONES);
        // No early exit: the last zone in track and zone order that listens decides.
        for (int z = 0; z < zones; ++z) {
            if (track.inputId[z] == inputId)
                level = static_cast<float>(track.preGain[z] / 100.0 * peak * track.level / 100.0);
        }
    }
    return level;
}

void EngineHitOutlet::SendHit(const std::string& deviceName, int deviceIndex,
                              std::vector<unsigned char>& message) {
    Process::Send(SIGNAL_AUDIO, deviceName, deviceIndex, message);
}
