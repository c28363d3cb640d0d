/*
 * Scores live MIDI hits: only note-ons with velocity pass, and each is judged against the recorded
 * events around the clock and counted in one hold of the document's lock.
 */
#include "playback/player/PlayerScoring.h"

#include "playback/KvmDocument.h"

bool IsScoredMessage(const std::vector<unsigned char>& message) {
    return message.size() >= 3 && (message[0] & 0xf0) == 0x90 && message[2] > 0;
}

bool IsGoodHit(const KvmEventList& events, int32_t index, int64_t now, int drumType) {
    if (events.empty() || index < 0 || static_cast<size_t>(index) >= events.size()) return false;
    const KvmEvent& at = events[static_cast<size_t>(index)];
    if (index > 0) {
        const KvmEvent& before = events[static_cast<size_t>(index) - 1];
        // Events at 1000 and 1250 with now 1080: index points at 1250, and 1000 lies 80 ms back,
        // so its drum type scores good.
        if (before.note == drumType && now - before.time < SCORE_WINDOW_MS) return true;
    }
    return at.note == drumType && at.time - now < SCORE_WINDOW_MS;
}

bool KvmPlayerScoring::IsScoring() {
    return document.IsPlaying();
}

void KvmPlayerScoring::ScoreHit(const std::vector<unsigned char>& message) {
    // Note-offs and the like never take the document's lock.
    if (!IsScoredMessage(message)) return;
    KvmDocument::Held held = document.Hold();
    if (!held.Playing()) return;
    held.CountHit(IsGoodHit(held.Events(), held.FindEventIndexAt(), held.ClockTime(), message[1]));
}
