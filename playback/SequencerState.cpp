#include "playback/SequencerState.h"

#include <algorithm>

#include "playback/SequenceFile.h"

SequencerState::SequencerState(Stopwatch::Source now) : clock(std::move(now)) {}

void SequencerState::RecordMessage(const std::vector<unsigned char>& message) {
    if (message.size() < 3) return;
    std::lock_guard<std::mutex> hold(sequenceLock);
    if (!recording.load()) return;
    // "Record" leaves the clock paused at 0: the first message starts the take.
    if (!clock.Running() && clock.Time() == 0) clock.Start(0);
    const int status = message[0];
    // The clock itself, not the playhead the window's frames last moved: a
    // take keeps the millisecond each hit came at.
    playhead = static_cast<int>(clock.Time());
    SeqEvent event;
    event.time = playhead;
    event.status = status;
    event.data1 = message[1];
    if (status >= 0x90 && status <= 0x9F) {
        event.type = message[2] > 0 ? SEQ_NOTE_ON : SEQ_NOTE_OFF;
        event.data2 = message[2];
    } else if (status >= 0xB0 && status <= 0xBF) {
        event.type = SEQ_CONTROL;
        event.data2 = message[2];
    } else {
        return;  // note-offs with 0x80, program changes, pitch bends ... stay out
    }
    Insert(event);
}

// Before the first event at or after the new time: an event recorded later at
// the same time stands before the earlier ones.
void SequencerState::Insert(const SeqEvent& event) {
    auto at = std::find_if(events.begin(), events.end(),
                           [&](const SeqEvent& e) { return e.time >= event.time; });
    events.insert(at, event);
}

void SequencerState::Play() {
    std::lock_guard<std::mutex> hold(sequenceLock);
    recording = false;
    playing = true;
    clock.Start(playhead);
}

void SequencerState::Record() {
    std::lock_guard<std::mutex> hold(sequenceLock);
    playing = false;
    clock.Start(0);
    clock.Pause();
    playhead = 0;  // what the first timer step would read from the paused clock
    recording = true;
}

void SequencerState::StopLocked() {
    playing = false;
    recording = false;
    clock.Pause();
    nextEvent = FindEventIndexAt();
}

void SequencerState::Stop() {
    std::lock_guard<std::mutex> hold(sequenceLock);
    StopLocked();
}

void SequencerState::ToStart() {
    std::lock_guard<std::mutex> hold(sequenceLock);
    StopLocked();
    playhead = 0;
    nextEvent = 0;
}

bool SequencerState::Move(int ms) {
    std::lock_guard<std::mutex> hold(sequenceLock);
    StopLocked();
    playhead += ms;
    const bool atStart = playhead < 0;
    if (atStart) playhead = 0;
    nextEvent = FindEventIndexAt();
    return atStart;
}

void SequencerState::Locate(int ms) {
    std::lock_guard<std::mutex> hold(sequenceLock);
    StopLocked();
    playhead = ms;
    nextEvent = FindEventIndexAt();
}

void SequencerState::Clear() {
    std::lock_guard<std::mutex> hold(sequenceLock);
    events.clear();
}

bool SequencerState::Step(std::vector<SeqEvent>& due) {
    due.clear();
    std::lock_guard<std::mutex> hold(sequenceLock);
    if (recording) {
        playhead = static_cast<int>(clock.Time());
        return true;
    }
    if (!playing) return false;
    playhead = static_cast<int>(clock.Time());
    const int end = events.empty() ? 0 : events.back().time;
    const int count = static_cast<int>(events.size());
    // Everything due leaves in this step, a chord's notes together; a step
    // that comes late, even past the end, still sends what fell due.
    const int firstDue = nextEvent;
    for (; nextEvent < count; ++nextEvent) {
        const SeqEvent& event = events[static_cast<size_t>(nextEvent)];
        if (playhead < event.time) break;
        if (IsPlayableEvent(event)) due.push_back(event);
    }
    if (nextEvent != firstDue) return true;  // the next step ends it
    if (playhead < end + END_MARGIN_MS && nextEvent < count) return true;
    playing = false;
    clock.Pause();
    playhead = 0;
    nextEvent = 0;
    return false;
}

int SequencerState::FindEventIndexAt() const {
    auto at = std::find_if(events.begin(), events.end(),
                           [&](const SeqEvent& e) { return e.time >= playhead; });
    return static_cast<int>(at - events.begin());
}

int SequencerState::Playhead() const {
    std::lock_guard<std::mutex> hold(sequenceLock);
    return playhead;
}

int SequencerState::NextEvent() const {
    std::lock_guard<std::mutex> hold(sequenceLock);
    return nextEvent;
}

std::vector<SeqEvent> SequencerState::Events() const {
    std::lock_guard<std::mutex> hold(sequenceLock);
    return events;
}

int SequencerState::SequenceEnd() const {
    std::lock_guard<std::mutex> hold(sequenceLock);
    return events.empty() ? 0 : events.back().time;
}

bool SequencerState::Save(const std::string& path, std::string& error) const {
    return WriteSequenceFile(path, Events(), error);
}

bool SequencerState::Load(const std::string& path) {
    std::vector<SeqEvent> read;
    if (!ReadSequenceFile(path, read)) return false;
    std::lock_guard<std::mutex> hold(sequenceLock);
    events.swap(read);
    nextEvent = FindEventIndexAt();
    return true;
}

int FollowPlayhead(int playhead, int scrollOffset, int width) {
    const int half = width / 2;
    if (playhead - scrollOffset == half || playhead - half < 1) return scrollOffset;
    return playhead - half;
}
