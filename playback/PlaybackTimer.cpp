#include "playback/PlaybackTimer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "engine/EngineOutlet.h"
#include "engine/MidiOutput.h"
#include "engine/Process.h"
#include "playback/PlaybackMessages.h"
#include "playback/SequenceFile.h"

PlaybackTimer::PlaybackTimer(EngineOutlet* outlet, MessageService* messageBoxes,
                             Stopwatch::Source clockSource)
    : display(outlet),
      messages(messageBoxes),
      now(std::move(clockSource)),
      queue(std::make_unique<Request[]>(QUEUE)) {
    due.reserve(DUE_BATCH);
}

PlaybackTimer::~PlaybackTimer() {
    if (thread) thread->Stop();
}

void PlaybackTimer::Start() {
    if (!thread) thread = std::make_unique<PlaybackThread>([this] { return Pass(); });
}

bool PlaybackTimer::Pass() {
    // Waiting multi-zone groups first: a group due now leaves now.
    const double groupDueIn = Process::OnIdle();
    if (groupDueIn != Process::NO_GROUP_DUE) thread->PassAgainIn(groupDueIn);
    return Notify();
}

void PlaybackTimer::Wake() {
    if (thread) thread->Wake();
}

bool PlaybackTimer::RequestStart(const std::string& path, MidiOutput* outputs, int meterTrack,
                                 bool overlap) {
    const unsigned tail = queueTail.load(std::memory_order_relaxed);
    if (tail - queueHead.load(std::memory_order_acquire) >= QUEUE) return false;
    Request& request = queue[tail % QUEUE];
    if (path.size() >= sizeof request.path) return false;
    std::memcpy(request.path, path.c_str(), path.size() + 1);
    request.outputs = outputs;
    request.meterTrack = meterTrack;
    request.overlap = overlap;
    queueTail.store(tail + 1, std::memory_order_release);
    Wake();
    return true;
}

void PlaybackTimer::StartSequence(const std::string& path, MidiOutput* outputs, int meterTrack,
                                  bool overlap) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        Owe("Sequencer file " + path + " does not exist.");
        return;
    }
    std::vector<SeqEvent> events;
    std::string refusal;
    // Unreadable or empty: no events, gone at the next step.
    if (!ReadSequenceFile(path, events, &refusal) && !refusal.empty()) {
        Owe(refusal);
        return;
    }
    AddPlayer(
        std::make_unique<SeqPlayer>(outputs, path, meterTrack, overlap, std::move(events), now));
}

bool PlaybackTimer::AddPlayer(std::unique_ptr<SeqPlayer> player) {
    std::unique_ptr<SeqPlayer> replaced;
    std::lock_guard<std::mutex> hold(lock);
    for (auto& slot : players) {
        if (slot && !player->allowOverlap && slot->path == player->path) {
            slot->clock.Pause();
            replaced = std::move(slot);
        }
        if (!slot) {
            player->clock.Start(0);
            slot = std::move(player);
            Wake();
            return true;
        }
    }
    return false;
}

void PlaybackTimer::TakeRequests() {
    for (;;) {
        const unsigned head = queueHead.load(std::memory_order_relaxed);
        if (head == queueTail.load(std::memory_order_acquire)) return;
        const Request request = queue[head % QUEUE];
        queueHead.store(head + 1, std::memory_order_release);
        StartSequence(request.path, request.outputs, request.meterTrack, request.overlap);
    }
}

bool PlaybackTimer::Notify() {
    TakeRequests();
    shown.level.fill(NO_LEVEL);
    shown.lineCount = 0;
    bool left = false;
    size_t slot = 0;
    for (;;) {
        // A step that comes very late may find more events due than the
        // buffer holds: they leave in batches of its size, in the same order,
        // so the playback thread never grows it.
        due.clear();
        bool full = false;
        {
            std::lock_guard<std::mutex> hold(lock);
            for (; slot < players.size(); ++slot) {
                auto& player = players[slot];
                if (!player) continue;
                if (player->nextEvent >= static_cast<int>(player->events.size())) {
                    player.reset();  // finished
                    continue;
                }
                left = true;
                full = TakeDue(*player, static_cast<int>(slot));
                if (full) break;  // this player's remaining events go in the next batch
            }
        }
        SendDue();
        if (!full) break;
    }
    ShowPass();
    return left;
}

// Everything due goes in this step: a chord's notes leave together.
bool PlaybackTimer::TakeDue(SeqPlayer& player, int slot) {
    const int64_t time = player.clock.Time();
    const int count = static_cast<int>(player.events.size());
    for (; player.nextEvent < count; ++player.nextEvent) {
        const SeqEvent& event = player.events[static_cast<size_t>(player.nextEvent)];
        if (time < event.time) return false;
        if (due.size() == DUE_BATCH) return true;
        due.push_back({player.outputs, player.meterTrack, slot, event});
    }
    return false;
}

// Sent outside the lock, in slot order; what the windows see of them is only
// gathered here.
void PlaybackTimer::SendDue() {
    for (const Due& d : due) {
        if (!IsPlayableEvent(d.event)) continue;
        std::vector<unsigned char> message = EventMessage(d.event);
        if (d.outputs != nullptr) d.outputs->Send(message);
        if (d.meterTrack > 0) {
            int& level = shown.level[static_cast<size_t>(d.slot)];
            level = std::max(level, d.event.data2 * 100 / 127);
            shown.meterTrack[static_cast<size_t>(d.slot)] = d.meterTrack;
        }
        if (shown.lineCount < shown.lines.size())
            shown.lines[shown.lineCount++] = EngineLine::Output(SeqStatusBytes(d.event));
        else
            linesLeftOut.fetch_add(1, std::memory_order_relaxed);
    }
}

// However many events one pass sent (a file of thousands at one moment), the
// windows get one level per meter and at most MAX_PASS_LINES status lines:
// the GUI thread and the engine's line ring never take more than the screen
// can show.
void PlaybackTimer::ShowPass() {
    EngineOutlet* outlet = display.load();
    if (outlet == nullptr) return;
    for (size_t slot = 0; slot < shown.level.size(); ++slot)
        if (shown.level[slot] != NO_LEVEL) outlet->PostMeterLevel(shown.meterTrack[slot], shown.level[slot]);
    // The engine's lines share one ring: the engine hands these over as its own.
    if (shown.lineCount > 0) Process::PostLines(*outlet, shown.lines.data(), shown.lineCount);
}

void PlaybackTimer::Owe(const std::string& text) {
    std::lock_guard<std::mutex> hold(messageLock);
    if (text == showing || std::find(owed.begin(), owed.end(), text) != owed.end()) return;
    if (owed.size() >= MAX_OWED_MESSAGES) return;
    owed.push_back(text);
    if (messageOwed) messageOwed();
}

void PlaybackTimer::SetMessageOwed(std::function<void()> tell) {
    std::lock_guard<std::mutex> hold(messageLock);
    messageOwed = std::move(tell);
}

void PlaybackTimer::ShowMessages() {
    while (!showingMessage) {
        std::string text;
        {
            std::lock_guard<std::mutex> hold(messageLock);
            showing.clear();
            if (owed.empty()) return;
            text = std::move(owed.front());
            owed.erase(owed.begin());
            showing = text;
        }
        if (messages == nullptr) continue;
        showingMessage = true;  // a call made while the box is open must not start a second box
        ShowPlaybackMessage(*messages, text);
        showingMessage = false;
    }
}

int PlaybackTimer::ActivePlayers() {
    std::lock_guard<std::mutex> hold(lock);
    int count = 0;
    for (const auto& slot : players) count += slot ? 1 : 0;
    return count;
}

void PlaybackTimer::Clear() {
    // A step under way finishes its sends before the thread ends.
    if (thread) thread->Stop();
    std::array<std::unique_ptr<SeqPlayer>, SLOTS> dropped;
    {
        std::lock_guard<std::mutex> hold(lock);
        dropped.swap(players);
        queueHead.store(queueTail.load(std::memory_order_acquire), std::memory_order_release);
    }
}
