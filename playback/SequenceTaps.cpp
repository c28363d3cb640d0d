#include "playback/SequenceTaps.h"

#include "playback/PlaybackTimer.h"
#include "playback/SequencerState.h"

bool SequenceTaps::IsSequencerRecording() {
    SequencerState* state = sequencer.load();
    return state != nullptr && state->IsRecording();
}

void SequenceTaps::SequencerRecord(std::vector<unsigned char>& message) {
    if (SequencerState* state = sequencer.load()) state->RecordMessage(message);
}

void SequenceTaps::RequestSequence(const std::string& file, MidiOutput* outputs, int meterTrack,
                                   bool overlap) {
    timer.RequestStart(file, outputs, meterTrack, overlap);
}
