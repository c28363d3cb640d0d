#pragma once
// The playback side of the engine's taps: the step sequencer's recording,
// the media player's scoring, the media editor's recording and the sequence
// starts of zones in sequence mode, and the wake of the playback thread for a
// waiting multi-zone group. Called by the engine with its lock held, on the
// audio, MIDI and GUI threads; each call only touches the window's own data
// under its own lock, or queues the start, or signals the thread.

#include <atomic>

#include "engine/PlaybackTaps.h"
#include "playback/MediaHooks.h"
#include "playback/TapSlots.h"

class PlaybackTimer;
class SequencerState;

class SequenceTaps : public PlaybackTaps, public TapSlots {
public:
    explicit SequenceTaps(PlaybackTimer& timer) : timer(timer) {}

    // TapSlots: the sequencer window's state, the media player's scoring and
    // the media editor's recording while their windows exist, else null.
    // Each slot changes under the engine's lock, so no send-out is inside a
    // hook when it goes.
    void SetSequencer(SequencerState* state) override;
    void SetMediaScoring(MediaScoring* hook) override;
    void SetMediaRecording(MediaRecording* hook) override;

    bool IsSequencerRecording() override;
    void SequencerRecord(std::vector<unsigned char>& message) override;
    bool IsPlayerScoring() override;
    void PlayerScore(std::vector<unsigned char>& message) override;
    bool IsEditorRecording() override;
    void EditorRecord(std::vector<unsigned char>& message) override;
    void RequestSequence(const std::string& file, MidiOutput* outputs, int meterTrack,
                         bool overlap) override;
    void WakeResolver() override;

private:
    PlaybackTimer& timer;
    std::atomic<SequencerState*> sequencer{nullptr};
    std::atomic<MediaScoring*> scoring{nullptr};
    std::atomic<MediaRecording*> recordingHook{nullptr};
};
