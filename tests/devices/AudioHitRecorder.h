#pragma once
// Test outlet of the hit detector: records every hit with the frame count the
// test had fed when it arrived, and scales peaks by a fixed table of inputs.
#include <map>
#include <string>
#include <vector>

#include "devices/HitOutlet.h"

struct RecordedHit {
    std::string deviceName;
    int deviceIndex;
    int device;    // message byte 0
    int channel;   // message byte 1
    int velocity;  // message byte 2
    long frame;    // frames fed before the block that reported it
};

class AudioHitRecorder : public HitOutlet {
public:
    float ZoneHitLevel(int inputId, float peak) override {
        askedIds.push_back(inputId);
        auto it = gains.find(inputId);
        return it == gains.end() ? peak : static_cast<float>(it->second * peak);
    }
    void SendHit(const std::string& name, int index, std::vector<unsigned char>& m) override {
        hits.push_back({name, index, m.at(0), m.at(1), m.at(2), framesFed});
    }
    bool ZonesOfOneTrack(int a, int b) override {
        auto ta = trackOf.find(a), tb = trackOf.find(b);
        return ta != trackOf.end() && tb != trackOf.end() && ta->second == tb->second;
    }
    std::map<int, double> gains;  // input id -> factor applied to the peak
    std::map<int, int> trackOf;   // input id -> the track it is a zone of
    std::vector<int> askedIds;
    std::vector<RecordedHit> hits;
    long framesFed = 0;
};
