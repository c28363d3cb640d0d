#pragma once
// The sequence output of tracks: up to 100 sequence players at once, stepped
// every millisecond on the GUI thread. Sequence starts come from the engine's
// hit path as requests: they are only queued there (no allocation, no file),
// and the next step reads the file and adds the player.
//
// `lock` guards the slots. No MIDI is sent, no window touched and no message
// shown while it is held.

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "playback/SeqPlayer.h"

class EngineOutlet;
class PlaybackMessages;

class PlaybackTimer {
public:
    static constexpr int SLOTS = 100;

    // `display` receives meter levels and status lines (may be null), `messages`
    // the missing-file message (may be null).
    PlaybackTimer(EngineOutlet* display, PlaybackMessages* messages,
                  Stopwatch::Source now = Stopwatch::SteadyMilliseconds);
    ~PlaybackTimer();

    // Engine thread, under the engine lock: queue a sequence start. False when
    // the path is too long or the queue is full (the start is dropped).
    bool RequestStart(const std::string& path, MidiOutput* outputs, int meterTrack, bool overlap);

    // GUI thread: reads the file and adds a player (the missing-file message
    // when there is none). Also used for the queued requests.
    void StartSequence(const std::string& path, MidiOutput* outputs, int meterTrack, bool overlap);
    // Takes a player into a slot, replacing a running player of the same file
    // unless it allows overlap; false (and the player is gone) when all are busy.
    bool AddPlayer(std::unique_ptr<SeqPlayer> player);
    // The timer step: queued starts, then one due event per player.
    void Notify();

    int ActivePlayers();
    // Drops every player and queued start: before the MIDI layer they send to goes.
    void Clear();
    void SetDisplay(EngineOutlet* outlet) { display = outlet; }

private:
    struct Request {
        char path[4096];
        MidiOutput* outputs;
        int meterTrack;
        bool overlap;
    };
    struct Due {
        MidiOutput* outputs;
        int meterTrack;
        SeqEvent event;
    };
    static constexpr int QUEUE = 64;

    void TakeRequests();

    EngineOutlet* display;
    PlaybackMessages* messages;
    Stopwatch::Source now;
    std::mutex lock;
    std::array<std::unique_ptr<SeqPlayer>, SLOTS> players;
    std::vector<Due> due;  // reserved for every slot: the step allocates nothing
    std::unique_ptr<Request[]> queue;
    std::atomic<unsigned> queueHead{0};  // next request to take (GUI thread)
    std::atomic<unsigned> queueTail{0};  // next free entry (engine thread)
    bool showingMessage = false;
};
