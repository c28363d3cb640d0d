// Capture of the input a settings dialog learns: the signal's InputId and the
// zone's device and channel labels. Runs inside Process::Send (engine lock
// held) only while a learn is on; it allocates the label texts, which is
// acceptable while the drummer is teaching the program a pad.

#include "engine/InputLearning.h"

#include "engine/EngineOutlet.h"
#include "engine/LearnThread.h"
#include "engine/Process.h"
#include "engine/TextFormat.h"
#include "engine/TrackStore.h"

namespace {

// Codes above this have no name and read as Unknown Keycode.
constexpr int LAST_NAMED_KEY = 119;

// Labels are written before the id, which the learn thread's wait loop checks to stop; Notify
// wakes it so the capture is seen at once instead of at the next second.
void Capture(int inputId, const std::string& device, const std::string& channel) {
    Process::learnedText.device = device;
    Process::learnedText.channel = channel;
    Process::learnedInputId = inputId;
    LearnThread::Notify();
}

// The first zone at or after (track, zone) that listens to inputId; false when none.
bool FindZoneUsing(int inputId, int& track, int& zone) {
    const TrackStore* store = Process::trackStore;
    if (store == nullptr) return false;
    // Tracks run from the given one up to trackCount inclusive; after each track the zone restarts
    // at 0, and on a hit track and zone hold the match. No store means no match.
    for (; track <= store->trackCount; ++track, zone = 0)
        for (; zone < TrackRecord::ZONES; ++zone)
            if (store->tracks[track].inputId[zone] == inputId) return true;
    return false;
}

// Asks about the next zone that uses the pending input, or captures it when
// there is none. Engine lock held.
void AskOrCapture() {
    LearnPending& pending = Process::state.values.learnPending;
    // The search restarts at track 1 each time, so after a Yes frees a zone the next call finds
    // the following zone that still uses the same input.
    int track = 1;
    int zone = 0;
    if (FindZoneUsing(pending.inputId, track, zone)) {
        pending.track = track;
        pending.zone = zone;
        // The question stays open only when a window accepted it: learnHold then keeps pending
        // intact and blocks further audio learns until AnswerLearnQuestion.
        Process::learnHold = Process::outlet->PostLearnQuestion(track, zone, pending.inputId);
        if (Process::learnHold) return;
    } else {
        Capture(pending.inputId, pending.text.device, pending.text.channel);
    }
    // Reached after a capture or when no window could ask, in which case the input is dropped
    // uncaptured. Clearing learnHold and pending and notifying lets the learn thread's time-out
    // run again.
    Process::learnHold = false;
    pending = LearnPending();
    LearnThread::Notify();
}

void LearnAudio(const std::string& deviceName, const std::vector<unsigned char>& message) {
    // One question at a time: hits while it is open are not learned.
    if (Process::learnHold) return;
    LearnPending& pending = Process::state.values.learnPending;
    // Example: message[0] 2 and message[1] 5 give INPUT_ID_AUDIO + 2 * INPUT_ID_DEVICE_STEP + 5,
    // labelled Audio IN Channel: 6.
    pending.inputId = INPUT_ID_AUDIO + message[0] * INPUT_ID_DEVICE_STEP + message[1];
    pending.text.device = "Device: " + deviceName;
    pending.text.channel = TextFormat("Audio IN Channel: %d", message[1] + 1);
    AskOrCapture();
}

void LearnGameDevice(const std::string& deviceName, const std::vector<unsigned char>& message) {
    // Unlike audio, a game device input is captured at once, with no check for zones already using
    // it.
    const int code = message[1];
    const int inputId = INPUT_ID_GAME_DEVICE + message[0] * INPUT_ID_DEVICE_STEP + code;
    // Codes 1 to 32 are buttons labelled by number; any other code takes the axis label, which
    // prints the code as a character.
    const bool button = code >= 1 && code <= 32;
    Capture(inputId, deviceName,
            button ? TextFormat("Button: %d", code) : TextFormat("Joy Axis: %c", code));
}

}  // namespace

std::string LearnKeyName(int code) {
    if (code > LAST_NAMED_KEY || code < 0) return "Unknown Keycode";
    if (code == 48) return "0";
    // Codes 49 to 57 give the digits 1 to 9, and 65 to 90 are their own letters, e.g. 65 gives A.
    if (code >= 49 && code <= 57) return std::string(1, static_cast<char>('1' + code - 49));
    if (code >= 65 && code <= 90) return std::string(1, static_cast<char>(code));
    switch (code) {
        case 8:
            return "Backspace";
        case 27:
            return "Esc";
        case 32:
            return "Spacebar";
        case 39:
            return "'";
        case 43:
            return "=";
        case 44:
            return ",";
        case 45:
            return "-";
        case 46:
            return ".";
        case 47:
            return "/";
        case 59:
            return ";";
        case 91:
            return "[";
        case 92:
            return "\\";
        case 93:
            return "]";
        case 94:
            return "F11";
        case 95:
            return "F12";
        case 108:
            return "Num Lock";
        case 109:
            return "Scroll Lock";
        // Any other code in range is shown as its decimal number, e.g. 100 gives 100.
        default:
            return std::to_string(code);
    }
}

void Process::LearnCapture(int signalType, const std::string& deviceName, int deviceIndex,
                           const std::vector<unsigned char>& message) {
    switch (signalType) {
        case SIGNAL_MIDI: {
            // The low nibble of the status is the channel, counted from 1: status 0x93 gives
            // channel 4.
            const int channel = (message[0] & 0x0F) + 1;
            int inputId = 0;
            // Nothing is captured when MidiInputId yields no id for this device and note.
            if (!MidiInputId(deviceIndex, message[1], inputId)) break;
            // Only a status with high nibble 0x90 is labelled a hit; every other status takes the
            // CC label, still showing message[1] as the note.
            if ((message[0] & 0xF0) == 0x90)
                Capture(inputId, deviceName,
                        TextFormat("Midi Hit:  Channel-%d, Note-%d", channel, message[1]));
            else
                Capture(inputId, deviceName,
                        TextFormat("Midi CC: Channel-%d Note-%d", channel, message[1]));
            break;
        }
        case SIGNAL_AUDIO:
            LearnAudio(deviceName, message);
            break;
        case SIGNAL_GAME_DEVICE:
            LearnGameDevice(deviceName, message);
            break;
        case SIGNAL_KEYBOARD:
            // The key code is both the id's offset and the label's source: code 65 gives
            // INPUT_ID_KEYBOARD + 65 and Key: A.
            Capture(INPUT_ID_KEYBOARD + message[0], deviceName, "Key: " + LearnKeyName(message[0]));
            break;
        case SIGNAL_MOUSE_WHEEL:
            Capture(INPUT_ID_MOUSE_WHEEL, deviceName, "Wheel");
            break;
        case SIGNAL_COM_PORT:
            // A serial port has no channel: the channel label stays as it is.
            Process::learnedText.device = deviceName;
            // Every serial port signal maps to this one id; the learn ends through the same Notify
            // as a capture.
            Process::learnedInputId = INPUT_ID_COM_PORT;
            LearnThread::Notify();
            break;
        default:
            break;
    }
}

void AnswerLearnQuestion(int track, int zone, int inputId, bool yes) {
    std::lock_guard<std::mutex> hold(Process::engineLock);
    LearnPending& pending = Process::state.values.learnPending;
    // Only the open question matches: learnHold set and pending's input, track and zone equal to
    // the answer's. A late or repeated answer returns without touching pending.
    if (!Process::learnHold || pending.inputId != inputId || pending.track != track ||
        pending.zone != zone) {
        return;  // not the open question
    }
    TrackStore* store = Process::trackStore;
    // Rechecked under the lock, since the kit may have changed while the question was shown; a
    // track past trackCount counts as not using it.
    const bool zoneStillUses = store != nullptr && track <= store->trackCount &&
                               store->tracks[track].inputId[zone] == inputId;
    // A learn that already ended, or No while the zone still listens, closes the question with
    // nothing captured. A No about a zone that no longer uses the input goes on like Yes.
    if (!Process::learning || (!yes && zoneStillUses)) {
        Process::learnHold = false;
        pending = LearnPending();
        LearnThread::Notify();
        return;
    }
    // Freeing the zone first keeps the new search from finding it again, so the next using zone is
    // asked about or the input is captured.
    if (zoneStillUses) store->tracks[track].inputId[zone] = 0;
    AskOrCapture();
}

void SetRetriggerLearn(bool on, int track, int zone) {
    std::lock_guard<std::mutex> hold(Process::engineLock);
    // Under the engine lock, so code holding it sees the flag, track and zone change together; off
    // resets track and zone to 0.
    Process::retriggerLearnTrack = on ? track : 0;
    Process::retriggerLearnZone = on ? zone : 0;
    Process::retriggerLearn = on;
}

void SetWaitTimeLearn(bool on, int track) {
    std::lock_guard<std::mutex> hold(Process::engineLock);
    Process::waitTimeLearnTrack = on ? track : 0;
    Process::waitTimeLearn = on;
}
