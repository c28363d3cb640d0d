#pragma once
// The sequence output of tracks: up to 100 sequence players at once, stepped
// on the playback thread, every millisecond of the monotonic clock while
// anything plays; each step sends every event that has fallen due. Sequence
// starts come from the engine's hit path as requests: they are only queued
// there (no allocation, no file) and wake the thread, whose next step reads
// the file and adds the player. A missing file's message waits for the GUI
// thread (ShowMessages), which the timer calls for (SetMessageOwed).
//
// `lock` guards the slots. No MIDI is sent, no window touched and no message
// shown while it is held.

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "playback/PlaybackThread.h"
#include "playback/SeqPlayer.h"

class EngineOutlet;
class MessageService;

class PlaybackTimer {
public:
    static constexpr int SLOTS = 100;

    // `display` receives meter levels and status lines (may be null), `messages`
    // the missing-file message (may be null).
    PlaybackTimer(EngineOutlet* display, MessageService* messages,
                  Stopwatch::Source now = Stopwatch::SteadyMilliseconds);
    ~PlaybackTimer();

    // Engine thread, under the engine lock: queue a sequence start. False when
    // the path is too long or the queue is full (the start is dropped).
    bool RequestStart(const std::string& path, MidiOutput* outputs, int meterTrack, bool overlap);

    // Reads the file and adds a player; when there is no file, queues the
    // missing-file message instead. Also used for the queued requests.
    void StartSequence(const std::string& path, MidiOutput* outputs, int meterTrack, bool overlap);
    // Takes a player into a slot, replacing a running player of the same file
    // unless it allows overlap; false (and the player is gone) when all are busy.
    bool AddPlayer(std::unique_ptr<SeqPlayer> player);
    // The timer step: queued starts, then every event of every player that
    // has fallen due, in one pass. True while a player is left.
    bool Notify();
    // GUI thread: shows the queued missing-file messages, one at a time.
    void ShowMessages();
    // What is called (on the thread that found the file missing, under the
    // message lock: it must only post) once a message is owed, so that the
    // GUI thread comes to show it.
    void SetMessageOwed(std::function<void()> owed);

    // Steps the timer on its own playback thread from now on (the program;
    // tests step it by hand instead).
    void Start();
    int ActivePlayers();
    // Ends the playback thread and drops every player and queued start: no
    // event is sent once it returns. Before the MIDI layer they send to goes.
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
    // Events one batch of a step sends; the buffer is sized once, up front.
    static constexpr size_t DUE_BATCH = SLOTS * 4;

    void TakeRequests();
    // Moves `player`'s due events into `due` (lock held); true when the
    // buffer filled before the player's due events ran out.
    bool TakeDue(SeqPlayer& player);
    void SendDue();
    void Wake();

    std::atomic<EngineOutlet*> display;  // read by the playback thread
    MessageService* messages;
    Stopwatch::Source now;
    std::mutex lock;
    std::array<std::unique_ptr<SeqPlayer>, SLOTS> players;
    std::vector<Due> due;  // the events of one batch, sent once the lock is let go
    std::unique_ptr<Request[]> queue;
    std::atomic<unsigned> queueHead{0};  // next request to take (GUI thread)
    std::atomic<unsigned> queueTail{0};  // next free entry (engine thread)
    std::mutex messageLock;             // guards missingFiles and messageOwed
    std::vector<std::string> missingFiles;  // paths whose message is owed
    bool showingMessage = false;        // GUI thread
    std::function<void()> messageOwed;
    std::unique_ptr<PlaybackThread> thread;
};
