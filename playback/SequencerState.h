#pragma once
// What the sequencer window records and plays, apart from the window: the
// sequence, the playhead, the clock, the transport flags. The recording hook
// runs on the engine's thread under the engine lock, the timer step on the
// window's playback thread, everything else on the GUI thread. sequenceLock
// guards the sequence, the playhead and the clock; nothing holding it sends
// MIDI, touches a window or reads a file.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "playback/SeqEvent.h"
#include "playback/Stopwatch.h"

class SequencerState {
public:
    explicit SequencerState(Stopwatch::Source now = Stopwatch::SteadyMilliseconds);

    // Engine thread: is a take being recorded / record one produced message.
    bool IsRecording() const { return recording.load(); }
    void RecordMessage(const std::vector<unsigned char>& message);

    // Transport. Play and Record want the timer running; the others stop it.
    void Play();
    void Record();
    void Stop();
    void ToStart();
    // Moves the playhead by `ms` (not below 0); true when it hit 0.
    bool Move(int ms);
    void Locate(int ms);
    void Clear();

    // One timer step: the playhead follows the clock, and `due` gets every
    // event that has fallen due since the last step (emptied first). False
    // when neither playing nor recording, also when playback has just ended.
    bool Step(std::vector<SeqEvent>& due);
    bool IsRunning() const { return playing.load() || recording.load(); }

    int Playhead() const;
    int NextEvent() const;
    bool IsPlaying() const { return playing.load(); }
    std::vector<SeqEvent> Events() const;
    // Time of the last event, where the sequence ends; 0 when empty.
    int SequenceEnd() const;

    // Saves the sequence (atomic replace); false with `error` on failure.
    bool Save(const std::string& path, std::string& error) const;
    // Reads a sequence file; a file that cannot be read leaves the sequence.
    bool Load(const std::string& path);

    // How long playback goes on after the last event before it ends.
    static constexpr int END_MARGIN_MS = 300;

private:
    int FindEventIndexAt() const;  // lock held
    void StopLocked();
    void Insert(const SeqEvent& event);

    mutable std::mutex sequenceLock;
    std::vector<SeqEvent> events;
    int playhead = 0;
    int nextEvent = 0;
    Stopwatch clock;
    std::atomic<bool> playing{false};
    std::atomic<bool> recording{false};
};

// Keeping the playhead in view on a grid `width` pixels wide at 1 ms a pixel:
// the new scroll offset.
int FollowPlayhead(int playhead, int scrollOffset, int width);
