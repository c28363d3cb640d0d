/*
 * Forwards engine messages to the document while it records. Note-ons with a nonzero velocity
 * become hits, and control changes become control events.
 */
#include "playback/KvmEditorRecording.h"

void KvmEditorRecording::RecordMessage(const std::vector<unsigned char>& message) {
    // Shorter messages lack the data bytes read below.
    if (message.size() < 3) return;
    KvmDocument::Held held = document.Hold();
    if (!held.Recording()) return;
    const int kind = message[0] & 0xF0;
    // A note-on with velocity 0 is left out.
    if (kind == 0x90 && message[2] > 0)
        held.RecordHit(held.ClockTime(), message[1], message[2]);
    else if (kind == 0xB0)
        held.RecordControl(held.ClockTime(), message[1], message[2]);
}
