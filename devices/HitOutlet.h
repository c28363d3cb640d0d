#pragma once
#include <string>
#include <vector>

// Where the hit detector sends what it finds. The program's outlet reads the
// zones of the live kit and hands hits to the engine; tests record them.
// Every call runs on an audio input thread: they must not block for long and
// must not allocate.
class HitOutlet {
public:
    virtual ~HitOutlet() = default;

    // One finished burst on `inputId`: scales the peak by the zone listening
    // to it, turns the level into a velocity over `noiseFloor` and, when that
    // is at least 1, sends `message` (device, channel, velocity). Returns the
    // scaled level. This one does it through the two calls below.
    virtual float ReportHit(int inputId, float peak, double noiseFloor,
                            const std::string& deviceName, int deviceIndex,
                            std::vector<unsigned char>& message);

    // The level of a hit on `inputId`: `peak` scaled by the pre-gain of the
    // zone listening to that input and by its track's level, or the peak itself
    // when no zone listens (that unscaled level is what input learning hears).
    virtual float ZoneHitLevel(int inputId, float peak) = 0;

    // Hands one audio hit (device index, channel, velocity 1..127) on.
    virtual void SendHit(const std::string& deviceName, int deviceIndex,
                         std::vector<unsigned char>& message) = 0;
};
