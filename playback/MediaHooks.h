#pragma once
// What the engine's send-out reaches of the media windows: the player's
// scoring and the editor's recording. A window hands its hook to the
// installed taps' slot (TapSlots) while it exists and empties the slot
// before it goes, so no send-out is inside the hook then.
//
// Both are called on the engine's thread (audio input, MIDI input or GUI)
// with the engine lock held. Byte 1 of the message is already the drum type
// of the track that produced it. An implementation takes its document's lock
// for its whole check-and-act step, reads no file, touches no window and
// never waits for the GUI.

#include <vector>

class MediaScoring {
public:
    virtual ~MediaScoring() = default;
    // First check only: the document plays (the hook checks again under the
    // document's lock).
    virtual bool IsScoring() = 0;
    virtual void ScoreHit(const std::vector<unsigned char>& message) = 0;
};

class MediaRecording {
public:
    virtual ~MediaRecording() = default;
    // First check only: the document records.
    virtual bool IsRecording() = 0;
    virtual void RecordMessage(const std::vector<unsigned char>& message) = 0;
};
