// The order of the Trigger chain per source: single-zone hits (audio and the
// other sources), resolved multi-zone hits and zone note-offs.

#include "engine/Dispatch.h"

namespace {

void ChooseNoteByOutputModes() {
    Process::ApplyAlternatingOutput();
    Process::ApplyCCControlledOutput();
    Process::ApplyVelocityControlledOutput();
}

}  // namespace

void Process::RunSingleZoneHit(int velocity, bool audio) {
    TrackRecord& record = CurrentRecord();
    const int zone = currentZone;
    SetMessage(0x90, record.midiChannel[zone], record.midiNote[zone], velocity);
    ApplyCCControlledVelocity();
    if (!audio) ApplyPreGainOffset();  // audio hits got their gain from the audio layer
    CheckCutOff();
    ApplyVelocityCurve();
    if (!audio) ApplyLevel();  // audio hits got the level from the audio layer
    ApplyAntiMachineGun();
    ChooseNoteByOutputModes();
    StartSequenceOutput();
    SendOut(message);
    if (audio) {
        if (record.noteOff[zone]) SendZoneNoteOff(0x80);
    } else {
        record.noteOffSent[zone] = false;
    }
}

void Process::RunResolvedHitChain(int position) {
    ApplyCCControlledVelocity();
    ApplyVelocityCurve();
    ApplyLevel();
    CheckCutOff();
    ApplyAntiMachineGun();
    ChooseNoteByOutputModes();
    ApplyZoneControlledOutput(position);
    // The note as it leaves: the send-out may put a drum type into byte 1.
    const bool sounds = !suppressSend;
    const int channel = (message[0] & 0x0F) + 1;
    const int note = message[1];
    SendOut(message);
    if (sounds) HoldResolvedNote(channel, note);
}

void Process::SendZoneNoteOff(int statusBase) {
    const TrackRecord& record = CurrentRecord();
    SetMessage(statusBase, record.midiChannel[currentZone], record.midiNote[currentZone], 0);
    ChooseNoteByOutputModes();
    SendOut(message);
}

namespace dispatch {

void TriggerHit(TrackRecord& record, int velocity, int collected, bool audio, bool forceSingle) {
    if (Process::IsRetrigger(velocity)) return;
    if (record.zoneCount > 1 && !forceSingle)
        Process::CollectZoneVelocity(collected, !audio);
    else
        Process::RunSingleZoneHit(velocity, audio);
}

void TriggerRelease(TrackRecord& record, int statusBase, bool forceSingle) {
    const int zone = Process::currentZone;
    // A collected press ends the resolved note it played, not the zone's own
    // note, which a multi-zone zone never sent.
    if (!forceSingle && (record.zoneCount > 1 || record.zoneHeld[zone])) {
        Process::ReleaseCollectedZone(statusBase);
        return;
    }
    if (!record.noteOff[zone] || record.noteOffSent[zone]) return;
    Process::SendZoneNoteOff(statusBase);
    record.noteOffSent[zone] = true;
}

}  // namespace dispatch
