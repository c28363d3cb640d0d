/*
 * Default hit report: a burst judged crosstalk is dropped, otherwise the zone-scaled peak becomes
 * a velocity, sent only when nonzero.
 */
#include "devices/HitOutlet.h"

#include "devices/HitVelocity.h"

float HitOutlet::ReportHit(int inputId, float peak, double noiseFloor,
                           const std::string& deviceName, int deviceIndex,
                           std::vector<unsigned char>& message, const std::vector<int>& louder) {
    if (IsCrosstalk(inputId, louder, [this](int a, int b) { return ZonesOfOneTrack(a, b); }))
        return peak;
    const float level = ZoneHitLevel(inputId, peak);
    const int velocity = HitVelocity(level, noiseFloor);
    if (velocity > 0) {
        // Byte 2 of the device, channel, velocity message takes the velocity; bytes 0 and 1 stay
        // as the caller set them.
        message[2] = static_cast<unsigned char>(velocity);
        SendHit(deviceName, deviceIndex, message);
    }
    return level;
}
