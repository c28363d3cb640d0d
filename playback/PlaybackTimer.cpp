#include "playback/PlaybackTimer.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "engine/EngineOutlet.h"
#include "engine/MidiOutput.h"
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
    if (!thread) thread = std::make_unique<PlaybackThread>([this] { return Notify(); });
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
        std::lock_guard<std::mutex> hold(messageLock);
        missingFiles.push_back(path);
        if (messageOwed) messageOwed();
        return;
    }
    std::vector<SeqEvent> events;
    ReadSequenceFile(path, events);  // unreadable or empty: no events, gone at the next step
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
                full = TakeDue(*player);
                if (full) break;  // this player's remaining events go in the next batch
            }
        }
        SendDue();
        if (!full) return left;
    }
}

// Everything due goes in this step: a chord's notes leave together.
bool PlaybackTimer::TakeDue(SeqPlayer& player) {
    const int64_t time = player.clock.Time();
    const int count = static_cast<int>(player.events.size());
    for (; player.nextEvent < count; ++player.nextEvent) {
        const SeqEvent& event = player.events[static_cast<size_t>(player.nextEvent)];
        if (time < event.time) return false;
        if (due.size() == DUE_BATCH) return true;
        due.push_back({player.outputs, player.meterTrack, event});
    }
    return false;
}

// Sent and shown outside the lock, in slot order.
void PlaybackTimer::SendDue() {
    for (const Due& d : due) {
        if (!IsPlayableEvent(d.event)) continue;
        std::vector<unsigned char> message = EventMessage(d.event);
        if (d.outputs != nullptr) d.outputs->Send(message);
        EngineOutlet* outlet = display.load();
        if (outlet == nullptr) continue;
        if (d.meterTrack > 0) outlet->PostMeterLevel(d.meterTrack, d.event.data2 * 100 / 127);
        outlet->PostStatusLine(STATUS_KIND_OUTPUT, SeqStatusLine(d.event));
    }
}

void PlaybackTimer::ShowMessages() {
    while (!showingMessage) {
        std::string path;
        {
            std::lock_guard<std::mutex> hold(messageLock);
            if (missingFiles.empty()) return;
            path = std::move(missingFiles.front());
            missingFiles.erase(missingFiles.begin());
        }
        if (messages == nullptr) continue;
        char text[4200];
        std::snprintf(text, sizeof text, "Sequencer file %s does not exist.", path.c_str());
        showingMessage = true;  // a nested clock tick must not start a second box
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

void PlaybackTimer::SetMessageOwed(std::function<void()> owed) {
    std::lock_guard<std::mutex> hold(messageLock);
    messageOwed = std::move(owed);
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
