#include "devices/EngineHitOutlet.h"

#include <algorithm>
#include <mutex>

#include "engine/Process.h"
#include "engine/TrackStore.h"

float EngineHitOutlet::ZoneHitLevel(int inputId, float peak) {
    float level = peak;
    if (store == nullptr) return level;
    std::lock_guard<std::mutex> lock(Process::engineLock);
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
