#pragma once
// The playback side of the engine's taps: the step sequencer's recording and
// the sequence starts of zones in sequence mode. Called by the engine with its
// lock held, on the audio, MIDI and GUI threads; each call only touches the
// sequencer's own data under its own lock, or queues the start.

#include <atomic>

#include "engine/PlaybackTaps.h"

class PlaybackTimer;
class SequencerState;

class SequenceTaps : public PlaybackTaps {
public:
    explicit SequenceTaps(PlaybackTimer& timer) : timer(timer) {}

    // GUI thread: the sequencer window's state while the window exists, else null.
    void SetSequencer(SequencerState* state) { sequencer.store(state); }

    bool IsSequencerRecording() override;
    void SequencerRecord(std::vector<unsigned char>& message) override;
    void RequestSequence(const std::string& file, MidiOutput* outputs, int meterTrack,
                         bool overlap) override;

private:
    PlaybackTimer& timer;
    std::atomic<SequencerState*> sequencer{nullptr};
};
