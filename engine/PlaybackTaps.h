#pragma once
// The engine's way to playback: the recording and scoring taps that the
// send-out feeds with every produced message, the request that starts a
// sequence for a hit, and the wake of the playback thread, which also
// resolves waiting multi-zone groups. The engine calls them with its lock
// held, on audio, MIDI and GUI threads, so an implementation touches only its
// own data under its own short lock, reads no file and never waits for the
// GUI. Every method has
// a harmless default; the playback code installs the real taps with
// Process::SetPlaybackTaps, tests a recorder.

#include <string>
#include <vector>

class MidiOutput;

class PlaybackTaps {
public:
    virtual ~PlaybackTaps() = default;

    // Step sequencer: is it recording / record one produced message.
    virtual bool IsSequencerRecording() { return false; }
    virtual void SequencerRecord(std::vector<unsigned char>& message) { (void)message; }

    // Media player: window exists and its document plays / score one hit.
    virtual bool IsPlayerScoring() { return false; }
    virtual void PlayerScore(std::vector<unsigned char>& message) { (void)message; }

    // Media editor: window exists and its document records / record one hit.
    virtual bool IsEditorRecording() { return false; }
    virtual void EditorRecord(std::vector<unsigned char>& message) { (void)message; }

    // A multi-zone group began to wait: the thread that resolves waiting
    // groups (Process::OnIdle) must wake and keep its time. Only a signal:
    // no allocation, no wait.
    virtual void WakeResolver() {}

    // A hit asks for a sequence file to be played: the outputs to send to,
    // the track whose meter it drives (0 = none) and the overlap flag. Only
    // posts the request and returns at once: the file is read and the player
    // made elsewhere, never on the hit's thread or under the engine lock. The
    // texts passed live only for the call; keep a copy made without allocating
    // (a fixed buffer) when the request must not allocate.
    virtual void RequestSequence(const std::string& file, MidiOutput* outputs, int meterTrack,
                                 bool overlap) {
        (void)file;
        (void)outputs;
        (void)meterTrack;
        (void)overlap;
    }
};
