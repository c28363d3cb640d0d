#pragma once
// The engine running a kit for a playback benchmark, with the playback taps
// installed (sequence starts, scoring and recording reach the playback
// objects); taken down again when it goes.

#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "playback/PlaybackTimer.h"
#include "playback/SequenceTaps.h"

struct EngineWithPlayback {
    explicit EngineWithPlayback(TrackStore& store) {
        Process::SetTrackStore(&store);
        Process::SetPlaybackTaps(&taps);
        Process::StartClock();
        Process::ready = true;
    }
    ~EngineWithPlayback() {
        Process::ready = false;
        Process::SetPlaybackTaps(nullptr);
        timer.Clear();
        Process::SetTrackStore(nullptr);
        Process::SetMidiOutput(nullptr);
    }
    EngineWithPlayback(const EngineWithPlayback&) = delete;
    EngineWithPlayback& operator=(const EngineWithPlayback&) = delete;

    PlaybackTimer timer{nullptr, nullptr};
    SequenceTaps taps{timer};
};
