#include "devices/EngineHitOutlet.h"

#include <algorithm>

#include "devices/HitVelocity.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

float EngineHitOutlet::ReportHit(int inputId, float peak, double noiseFloor,
                                 const std::string& deviceName, int deviceIndex,
                                 std::vector<unsigned char>& message,
                                 const std::vector<int>& louder) {
    // Whether it is crosstalk, the zone's level and the hit it makes are one
    // step for the engine.
    return Process::Edit([&] {
        if (IsCrosstalk(inputId, louder,
                        [this](int a, int b) { return ZonesOfOneTrackLocked(a, b); }))
            return peak;
        const float level = ZoneHitLevelLocked(inputId, peak);
        const int velocity = HitVelocity(level, noiseFloor);
        if (velocity > 0) {
            message[2] = static_cast<unsigned char>(velocity);
            Process::SendLocked(SIGNAL_AUDIO, deviceName, deviceIndex, message);
        }
        return level;
    });
}

bool EngineHitOutlet::ZonesOfOneTrack(int inputA, int inputB) {
    return Process::Edit([&] { return ZonesOfOneTrackLocked(inputA, inputB); });
}

// The same scan as the zone lookup: at most 100 tracks of 3 zones, plain
// fields of the fixed table, once per burst that met a louder neighbour.
bool EngineHitOutlet::ZonesOfOneTrackLocked(int inputA, int inputB) const {
    bool found = false;
    ForEachTrack([&](const TrackRecord& track, int zones) {
        bool a = false, b = false;
        for (int z = 0; z < zones; ++z) {
            a = a || track.inputId[z] == inputA;
            b = b || track.inputId[z] == inputB;
        }
        found = found || (a && b);
    });
    return found;
}

float EngineHitOutlet::ZoneHitLevel(int inputId, float peak) {
    return Process::Edit([&] { return ZoneHitLevelLocked(inputId, peak); });
}

float EngineHitOutlet::ZoneHitLevelLocked(int inputId, float peak) const {
    float level = peak;
    // No early exit: the last zone in track and zone order that listens decides.
    ForEachTrack([&](const TrackRecord& track, int zones) {
        for (int z = 0; z < zones; ++z) {
            if (track.inputId[z] == inputId)
                level = static_cast<float>(track.preGain[z] / 100.0 * peak * track.level / 100.0);
        }
    });
    return level;
}

void EngineHitOutlet::SendHit(const std::string& deviceName, int deviceIndex,
                              std::vector<unsigned char>& message) {
    Process::Send(SIGNAL_AUDIO, deviceName, deviceIndex, message);
}
