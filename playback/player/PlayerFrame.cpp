/*
 * Copies what one player frame draws out of the document, all within one hold of its lock.
 */
#include "playback/player/PlayerFrame.h"

#include "playback/KvmDocument.h"

void TakePlayerFrame(KvmDocument& document, PlayerFrame& frame) {
    const KvmDocument::Held held = document.Hold();
    // The hit, note and column lists are copied only when the revision differs from the frame's;
    // the clock and counters below are refreshed on every call.
    if (frame.revision != held.Revision()) {
        frame.hits.clear();
        for (const KvmEvent& event : held.Events())
            if (event.type == KVM_EVENT_HIT) frame.hits.push_back({event.note, event.time});
        frame.notes = held.Notes();
        frame.columnOfNote = held.ColumnOfNote();
        frame.revision = held.Revision();
    }
    frame.now = held.ClockTime();
    frame.goodHits = held.GoodHits();
    frame.badHits = held.BadHits();
}
