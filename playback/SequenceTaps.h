#pragma once
// The playback side of the engine's taps: the step sequencer's recording,
// the media player's scoring, the media editor's recording and the sequence
// starts of zones in sequence mode. Called by the engine with its lock held,
// on the audio, MIDI and GUI threads; each call only touches the window's own
// data under its own lock, or queues the start.

#include <atomic>

#include "engine/PlaybackTaps.h"
#include "playback/MediaHooks.h"

class PlaybackTimer;
class SequencerState;

class SequenceTaps : public PlaybackTaps {
public:
    explicit SequenceTaps(PlaybackTimer& timer) : timer(timer) {}

    // GUI thread: the sequencer window's state while the window exists, else null.
    void SetSequencer(SequencerState* state) { sequencer.store(state); }

    // GUI thread: the media player's scoring and the media editor's recording
    // while their windows exist, else null. Clear them through Process::Edit,
    // so that no send-out is inside the hook when its window goes.
    void SetMediaScoring(MediaScoring* hook) { scoring.store(hook); }
    void SetMediaRecording(MediaRecording* hook) { recordingHook.store(hook); }

    bool IsSequencerRecording() override;
    void SequencerRecord(std::vector<unsigned char>& message) override;
    bool IsPlayerScoring() override;
    void PlayerScore(std::vector<unsigned char>& message) override;
    bool IsEditorRecording() override;
    void EditorRecord(std::vector<unsigned char>& message) override;
    void RequestSequence(const std::string& file, MidiOutput* outputs, int meterTrack,
                         bool overlap) override;

private:
    PlaybackTimer& timer;
    std::atomic<SequencerState*> sequencer{nullptr};
    std::atomic<MediaScoring*> scoring{nullptr};
    std::atomic<MediaRecording*> recordingHook{nullptr};
};
