#pragma once
// Inside the engine: Process::Send's work per signal type and the matching
// of inputs to tracks. Called with the engine lock held.

#include "engine/EngineLine.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <algorithm>
#include <string>
#include <vector>

namespace dispatch {

void Midi(const std::string& deviceName, int port, std::vector<unsigned char>& message);
void Audio(const std::string& deviceName, int device, std::vector<unsigned char>& message);
void GameDevice(const std::string& deviceName, int device, std::vector<unsigned char>& message);
void Keyboard(const std::string& deviceName, int device, std::vector<unsigned char>& message);
void MouseWheel(const std::string& deviceName, int device, std::vector<unsigned char>& message);
void ComPort(const std::string& deviceName, int device, std::vector<unsigned char>& message);

// Whether a message of this signal type may be read at all: its length and,
// for MIDI channel messages, a status byte with data bytes below 128.
bool IsWellFormed(int signalType, const std::vector<unsigned char>& message);

// A Trigger zone's hit with velocity v that reaches the engine: the retrigger
// test, then collecting (multi-zone track, unless forced single) with the
// collected velocity, or the single-zone chain.
void TriggerHit(TrackRecord& record, int velocity, int collected, bool audio, bool forceSingle);
// A release on a Trigger zone: its note-off once per note-on; on a
// multi-zone track, unless forced single (game-device axes), the note-off of
// the resolved note that the zone's press played.
void TriggerRelease(TrackRecord& record, int statusBase, bool forceSingle);

// Posts one status line of kind Input (the caller checks that the status
// log is shown).
void PostInputLine(const EngineLine& line);

// Runs onTrigger(record) for every Trigger zone and onController(record) for
// every MidiCC track listening to inputId, in ascending track number, with
// Process::currentTrack and Process::currentZone set. MidiCC tracks match on
// zone 0 only unless every zone counts (game-device axes).
template <typename OnTrigger, typename OnController>
void ForEachListener(int inputId, bool anyControllerZone, OnTrigger onTrigger,
                     OnController onController) {
    TrackStore& store = *Process::trackStore;
    for (int track = 1; track <= store.trackCount; ++track) {
        TrackRecord& record = store.tracks[track];
        int zones = 0;
        if (record.type == TRACK_TRIGGER)
            zones = std::clamp(record.zoneCount, 1, TrackRecord::ZONES);
        else if (record.type == TRACK_MIDICC)
            zones = anyControllerZone ? TrackRecord::ZONES : 1;
        for (int zone = 0; zone < zones; ++zone) {
            if (record.inputId[zone] != inputId) continue;
            Process::currentTrack = track;
            Process::currentZone = zone;
            if (record.type == TRACK_TRIGGER)
                onTrigger(record);
            else
                onController(record);
        }
    }
}

}  // namespace dispatch
