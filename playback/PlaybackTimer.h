#pragma once
// The sequence output of tracks: up to 100 sequence players at once, stepped
// on the playback thread, every millisecond of the monotonic clock while
// anything plays; each step sends every event that has fallen due, shows one
// meter level per player and a status line per event sent, up to
// MAX_PASS_LINES a step (the rest are counted, not shown), however many
// events fell due at once. Sequence starts come from the engine's hit path as
// requests: they are only queued there (no allocation, no file) and wake the
// thread, whose next step reads the file and adds the player. A missing or
// oversized file's message waits for the GUI thread (ShowMessages), which is
// told it is owed one.
//
// The same thread resolves the engine's waiting multi-zone groups
// (Process::OnIdle) when a hit wakes it and again when the next group is due.
//
// `lock` guards the slots. No MIDI is sent, no window touched and no message
// shown while it is held.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/EngineLine.h"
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

    // Reads the file and adds a player; when there is no file, or it holds
    // more than a sequence may, queues its message instead. Also used for the
    // queued requests.
    void StartSequence(const std::string& path, MidiOutput* outputs, int meterTrack, bool overlap);
    // Takes a player into a slot, replacing a running player of the same file
    // unless it allows overlap; false (and the player is gone) when all are busy.
    bool AddPlayer(std::unique_ptr<SeqPlayer> player);
    // The timer step: queued starts, then every event of every player that
    // has fallen due, in one pass. True while a player is left.
    bool Notify();
    // GUI thread: shows the queued messages, one at a time. Never from inside
    // a clock tick or a timer's handler: a modal box there would hold up
    // every other tick until it is answered.
    void ShowMessages();
    // Called, on whichever thread queued it, when a message is owed and
    // ShowMessages should run on the GUI thread soon (it only posts). Empty:
    // nobody is told. Returns once no call of the previous one runs.
    void SetMessageOwed(std::function<void()> tell);
    // Engine thread, under the engine lock: a multi-zone group waits; the
    // playback thread wakes to resolve it on time. Neither allocates nor waits.
    void WakeResolver() { Wake(); }

    // Messages owed at most at once; further ones are dropped (a pad whose
    // file is gone, hit while its box is open, owes its message only once).
    static constexpr size_t MAX_OWED_MESSAGES = 16;

    // Status lines one step shows at most: every note of a chord gets its
    // line, while a file of thousands of events at one moment does not flood
    // the GUI thread and the engine's line ring.
    static constexpr int MAX_PASS_LINES = 16;
    // Status lines of sent events that were beyond MAX_PASS_LINES in their
    // step, since the start.
    uint64_t LinesLeftOut() const { return linesLeftOut.load(std::memory_order_relaxed); }

    // Steps the timer on its own playback thread from now on (the program;
    // tests step it by hand instead).
    void Start();
    int ActivePlayers();
    // Passes the playback thread has run so far (tests).
    uint64_t Passes() const { return thread ? thread->Passes() : 0; }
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
        int slot;
        SeqEvent event;
    };
    // What one pass shows of the events it sent: per slot the highest meter
    // level (NO_LEVEL: none) and its meter's track, and the status lines of
    // the first MAX_PASS_LINES events, in the order they were sent.
    static constexpr int NO_LEVEL = -1;
    struct PassShown {
        std::array<int, SLOTS> level{};
        std::array<int, SLOTS> meterTrack{};
        size_t lineCount = 0;
        std::array<EngineLine, MAX_PASS_LINES> lines{};
    };
    static constexpr int QUEUE = 64;
    // Events one batch of a step sends; the buffer is sized once, up front.
    static constexpr size_t DUE_BATCH = SLOTS * 4;

    void TakeRequests();
    // One pass of the playback thread: the resolver, then the timer step.
    bool Pass();
    // Moves `player`'s due events into `due` (lock held); true when the
    // buffer filled before the player's due events ran out.
    bool TakeDue(SeqPlayer& player, int slot);
    void SendDue();
    // The pass's meter levels and status lines to the display.
    void ShowPass();
    void Owe(const std::string& text);
    void Wake();

    std::atomic<EngineOutlet*> display;  // read by the playback thread
    MessageService* messages;
    Stopwatch::Source now;
    std::mutex lock;
    std::array<std::unique_ptr<SeqPlayer>, SLOTS> players;
    std::vector<Due> due;  // the events of one batch, sent once the lock is let go
    PassShown shown;       // the playback thread's
    std::atomic<uint64_t> linesLeftOut{0};
    std::unique_ptr<Request[]> queue;
    std::atomic<unsigned> queueHead{0};  // next request to take (GUI thread)
    std::atomic<unsigned> queueTail{0};  // next free entry (engine thread)
    std::mutex messageLock;             // guards owed, showing and messageOwed
    std::vector<std::string> owed;      // texts of the messages owed, oldest first
    std::string showing;                // the text of the box open now
    std::function<void()> messageOwed;
    bool showingMessage = false;        // GUI thread
    std::unique_ptr<PlaybackThread> thread;
};
