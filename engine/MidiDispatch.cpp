// MIDI input: the channel filter, the tracks that take a message, MIDI thru,
// the status Input line and the MIDI monitor line.

#include "engine/Dispatch.h"
#include "engine/EngineOutlet.h"

#include <limits>

// Builds base + device * INPUT_ID_DEVICE_STEP + number, so MIDI port 2, note 60 gives 100000 +
// 2000 + 60 = 102060.
bool DeviceInputId(int base, int device, int number, int& inputId) {
    // In 64 bits, so that no device or port index can overflow the sum.
    const int64_t id = int64_t{base} + int64_t{device} * INPUT_ID_DEVICE_STEP + number;
    // A sum outside the int range returns false and leaves inputId as the caller set it.
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max()) return false;
    inputId = static_cast<int>(id);
    return true;
}

namespace {

// Runs at the end of Midi for every message that gets past the channel filter, whether or not any
// track took it.
void PostMonitorLine(const std::vector<unsigned char>& message) {
    if (Process::outlet->IsMidiMonitorShown())
        Process::outlet->PostLine(EngineLine::Monitor(message));
}

// The velocity from data byte 2 goes in as both velocity arguments of TriggerHit. Only the first
// callback of ForEachListener acts here and marks the message as matched, which keeps it from MIDI
// thru.
void NoteOn(int inputId, const std::vector<unsigned char>& message) {
    const int velocity = message[2];
    dispatch::ForEachListener(
        inputId, false,
        [&](TrackRecord& record) {
            Process::matched = true;
            dispatch::TriggerHit(record, velocity, velocity, false, false);
        },
        [](TrackRecord&) {});
}

// statusBase is 0x80 for a true note-off and 0x90 for a note-on of velocity 0, so the release
// keeps the form it came in.
void NoteOff(int inputId, int statusBase) {
    dispatch::ForEachListener(
        inputId, false,
        [&](TrackRecord& record) {
            Process::matched = true;
            dispatch::TriggerRelease(record, statusBase, false);
        },
        [](TrackRecord&) {});
}

// The reverse of the note handlers: only the second callback acts, passing data byte 2 to the
// controller chain.
void ControlChange(int inputId, const std::vector<unsigned char>& message) {
    const int value = message[2];
    dispatch::ForEachListener(
        inputId, false, [](TrackRecord&) {},
        [&](TrackRecord&) {
            Process::matched = true;
            Process::ControllerFromMidi(value);
        });
}

}  // namespace

namespace dispatch {

void Midi(const std::string& deviceName, int port, std::vector<unsigned char>& message) {
    TrackStore& store = *Process::trackStore;
    // Note-ons, note-offs, aftertouch and control changes on a switched-off
    // channel are ignored completely, even when the rest of them is broken.
    if (!message.empty()) {
        // The channel index is the low nibble plus one, 1..16, so 0x93 looks up entry 4. This runs
        // before IsWellFormed, so a filtered message posts no monitor line either.
        const int kind = message[0] & 0xF0;
        if (kind >= 0x80 && kind <= 0xB0 && !store.midiInputChannels[(message[0] & 0x0F) + 1])
            return;
    }
    // A malformed message reaches no track, no thru and no Input line, only the monitor.
    if (!IsWellFormed(SIGNAL_MIDI, message)) {
        PostMonitorLine(message);
        return;
    }
    const int status = message[0];
    const int kind = status & 0xF0;
    const int channel = (status & 0x0F) + 1;

    // The input this message plays; a port past every input id plays none.
    int inputId = 0;
    // Stays false for a one-byte message or when the port overflows the InputId; the handlers
    // below then run no track, but thru and the Input line still run.
    const bool played = message.size() > 1 && MidiInputId(port, message[1], inputId);

    // Cleared here so that thru decides on this message alone.
    Process::matched = false;
    bool logged = true;
    LineForm inputLine = FORM_MIDI_NOTE_ON;
    switch (kind) {
        case 0x90:
            if (message[2] > 0) {
                // A learn capture for a Trigger track returns at once: no track plays, no thru and
                // no Input or monitor line.
                if (Process::learning && Process::learnTrackType == TRACK_TRIGGER) {
                    Process::LearnCapture(SIGNAL_MIDI, deviceName, port, message);
                    return;
                }
                if (played) NoteOn(inputId, message);
                inputLine = FORM_MIDI_NOTE_ON;
            } else {
                // A note-on with velocity 0 counts as a note-off.
                if (played) NoteOff(inputId, 0x90);
                inputLine = FORM_MIDI_NOTE_OFF;
            }
            break;
        case 0x80:
            if (played) NoteOff(inputId, 0x80);
            inputLine = FORM_MIDI_NOTE_OFF;
            break;
        case 0xA0:
            inputLine = FORM_MIDI_AFTERTOUCH;
            break;
        case 0xB0:
            // Unlike a note-on, a captured control change goes on to play its tracks.
            if (Process::learning && Process::learnTrackType == TRACK_MIDICC)
                Process::LearnCapture(SIGNAL_MIDI, deviceName, port, message);
            if (played) ControlChange(inputId, message);
            inputLine = FORM_MIDI_CC;
            break;
        default:
            // Other kinds are neither passed thru nor logged on the Input line, but they still
            // reach the monitor.
            logged = false;
            break;
    }

    if (logged) {
        if (!Process::matched && store.midiThru) {
            // Thru runs on no track, so the send-out sees track 0 and zone 0.
            Process::currentTrack = 0;
            Process::currentZone = 0;
            Process::SendOut(message);
        }
        if (Process::outlet->IsStatusLogShown())
            PostInputLine(EngineLine::Input(inputLine, channel, message[1], message[2]));
    }
    PostMonitorLine(message);
}

}  // namespace dispatch
