#pragma once
// What the playback windows see of the engine's installed taps: the slots
// where each window hands its hook for as long as it exists (the sequencer
// its recording state, the player its scoring, the editor its recording).
// Emptying a slot returns only once no send-out of the engine is inside the
// hook it held, so the window may go right after. GUI thread.

class MediaRecording;
class MediaScoring;
class SequencerState;

class TapSlots {
public:
    virtual ~TapSlots() = default;
    virtual void SetSequencer(SequencerState* state) = 0;
    virtual void SetMediaScoring(MediaScoring* hook) = 0;
    virtual void SetMediaRecording(MediaRecording* hook) = 0;
};
