#pragma once
// What the MIDI layer's tests share: a live track store with one Trigger
// track per mapping, the engine pointed at it, and an outlet that records
// the MIDI monitor lines (the monitor counts as shown).

#include "devices/MidiDevices.h"
#include "engine/EngineOutlet.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <mutex>
#include <string>
#include <vector>

class MonitorRecorder : public EngineOutlet {
public:
    bool IsMidiMonitorShown() override { return true; }
    void PostMonitorLine(const std::string& text) override {
        std::lock_guard<std::mutex> lock(linesLock);
        lines.push_back(text);
    }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(linesLock);
        return lines;
    }

private:
    std::mutex linesLock;
    std::vector<std::string> lines;
};

// One Trigger track: a note from input slot `port` plays `outNote` on `channel`.
struct PadMapping {
    int port;
    int inNote;
    int outNote;
    int channel;
};

class EngineRig {
public:
    EngineRig() {
        store.SetOptionDefaults();
        store.meters = false;
        Process::SetTrackStore(&store);
        Process::SetOutlet(&monitor);
        Process::StartClock();
    }
    ~EngineRig() {
        Process::ready = false;
        Process::SetOutlet(nullptr);
        Process::SetTrackStore(nullptr);
        Process::SetMidiOutput(nullptr);
    }
    void Map(const std::vector<PadMapping>& mappings) {
        for (const PadMapping& pad : mappings) {
            store.AddTriggerTrack();
            TrackRecord& track = store.tracks[store.trackCount];
            track.inputId[0] = INPUT_ID_MIDI + pad.port * INPUT_ID_DEVICE_STEP + pad.inNote;
            track.midiNote[0] = pad.outNote;
            track.midiChannel[0] = pad.channel;
        }
    }
    // The engine sends through `devices` and takes signals from now on.
    void Connect(MidiDevices& devices) {
        Process::SetMidiOutput(&devices);
        Process::ready = true;
    }

    TrackStore store;
    MonitorRecorder monitor;
};
