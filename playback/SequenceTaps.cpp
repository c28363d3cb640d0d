/*
 * Keeps the sequencer, scoring and recording hooks in atomic slots that the engine's taps read,
 * and forwards sequence starts and resolver wakes to the playback timer. Setters store through
 * Process::Edit. Each query or record call loads its slot once; a null slot makes the query false
 * and the record call do nothing.
 */
#include "playback/SequenceTaps.h"

#include "engine/Process.h"
#include "playback/PlaybackTimer.h"
#include "playback/SequencerState.h"

void SequenceTaps::SetSequencer(SequencerState* state) {
    Process::Edit([&] { sequencer.store(state); });
}

void SequenceTaps::SetMediaScoring(MediaScoring* hook) {
    Process::Edit([&] { scoring.store(hook); });
}

void SequenceTaps::SetMediaRecording(MediaRecording* hook) {
    Process::Edit([&] { recordingHook.store(hook); });
}

bool SequenceTaps::IsSequencerRecording() {
    // The state is loaded once, so the null check and the call use the same pointer even if the
    // slot changes between them.
    SequencerState* state = sequencer.load();
    return state != nullptr && state->IsRecording();
}

void SequenceTaps::SequencerRecord(std::vector<unsigned char>& message) {
    if (SequencerState* state = sequencer.load()) state->RecordMessage(message);
}

bool SequenceTaps::IsPlayerScoring() {
    MediaScoring* hook = scoring.load();
    return hook != nullptr && hook->IsScoring();
}

void SequenceTaps::PlayerScore(std::vector<unsigned char>& message) {
    if (MediaScoring* hook = scoring.load()) hook->ScoreHit(message);
}

bool SequenceTaps::IsEditorRecording() {
    MediaRecording* hook = recordingHook.load();
    return hook != nullptr && hook->IsRecording();
}

void SequenceTaps::EditorRecord(std::vector<unsigned char>& message) {
    if (MediaRecording* hook = recordingHook.load()) hook->RecordMessage(message);
}

void SequenceTaps::RequestSequence(const std::string& file, MidiOutput* outputs, int meterTrack,
                                   bool overlap) {
    timer.RequestStart(file, outputs, meterTrack, overlap);
}

void SequenceTaps::WakeResolver() {
    timer.WakeResolver();
}
