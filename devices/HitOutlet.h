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
    // scaled level. This one does it through the calls below.
    //
    // `louder` lists the other inputs of the device whose louder peaks came
    // so close to this burst that it may be their vibration picked up by this
    // input. Then it is crosstalk and nothing is sent (the bare peak is
    // returned), unless each of them is another zone of a track this input is
    // a zone of too: a pad's head and rim report one hit together, and the
    // engine must hear both to resolve the hit and its position.
    virtual float ReportHit(int inputId, float peak, double noiseFloor,
                            const std::string& deviceName, int deviceIndex,
                            std::vector<unsigned char>& message, const std::vector<int>& louder);

    // True when one track has zones on both inputs. Without a kit to ask,
    // every input is a pad of its own.
    virtual bool ZonesOfOneTrack(int inputA, int inputB) {
        (void)inputA;
        (void)inputB;
        return false;
    }

    // The level of a hit on `inputId`: `peak` scaled by the pre-gain of the
    // zone listening to that input and by its track's level, or the peak itself
    // when no zone listens (that unscaled level is what input learning hears).
    virtual float ZoneHitLevel(int inputId, float peak) = 0;

    // Hands one audio hit (device index, channel, velocity 1..127) on.
    virtual void SendHit(const std::string& deviceName, int deviceIndex,
                         std::vector<unsigned char>& message) = 0;

protected:
    // Whether a burst on `inputId` is crosstalk of the `louder` inputs, by
    // `oneTrack(inputId, other)`.
    template <class OneTrack>
    static bool IsCrosstalk(int inputId, const std::vector<int>& louder, OneTrack oneTrack) {
        for (int other : louder)
            if (!oneTrack(inputId, other)) return true;
        return false;
    }
};
