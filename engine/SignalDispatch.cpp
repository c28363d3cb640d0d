// Audio hits, game devices, keys, the mouse wheel and the serial port: the
// tracks that take each signal and its status Input line.

#include "engine/Dispatch.h"
#include "engine/EngineOutlet.h"

namespace {

// A pressed button or key plays with the velocity of a medium hit.
constexpr int SWITCH_VELOCITY = 64;
// Codes 1 to 32 are buttons. Any other code is an axis only when IsAxisLetter accepts it.
constexpr int BUTTON_FIRST = 1;
constexpr int BUTTON_LAST = 32;

// Axis codes are the letters of the six axis names. Each of them is above 32, so no code is both a
// button and an axis.
bool IsAxisLetter(int code) {
    return code == 'X' || code == 'Y' || code == 'Z' || code == 'R' || code == 'U' || code == 'V';
}

// Numbers the form does not use default to 0.
void ShowError(LineForm form, int a = 0, int b = 0, int c = 0) {
    Process::outlet->PostLine(EngineLine::Box(form, a, b, c));
}

// Every listener of a pressed switch (game-device button or key): Trigger
// zones play (a multi-zone track collects its own velocity), MidiCC tracks
// send the pressed value.
template <typename Collected>
void SwitchDown(int inputId, Collected collected) {
    dispatch::ForEachListener(
        inputId, false,
        [&](TrackRecord& record) {
            // A switch always plays with SWITCH_VELOCITY. The collected callback supplies only the
            // value a multi-zone track collects, and it is the one thing that differs between
            // game-device buttons and keys.
            dispatch::TriggerHit(record, SWITCH_VELOCITY, collected(record), false, false);
        },
        [](TrackRecord&) { Process::ControllerFromSwitch(true); });
}

// Each Trigger listener gets a release of form 0x80 (note-off), and each MidiCC listener is told
// the switch is up.
void SwitchUp(int inputId) {
    dispatch::ForEachListener(
        inputId, false, [](TrackRecord& record) { dispatch::TriggerRelease(record, 0x80, false); },
        [](TrackRecord&) { Process::ControllerFromSwitch(false); });
}

void LearnWhenLearning(int signalType, const std::string& deviceName, int device,
                       const std::vector<unsigned char>& message) {
    // Unlike Audio and MouseWheel, this does not check the learning track's type.
    if (Process::learning) Process::LearnCapture(signalType, deviceName, device, message);
}

}  // namespace

namespace dispatch {

void PostInputLine(const EngineLine& line) {
    Process::outlet->PostLine(line);
}

// A malformed message is dropped without any error or status line.
void Audio(const std::string& deviceName, int device, std::vector<unsigned char>& message) {
    if (!IsWellFormed(SIGNAL_AUDIO, message)) return;
    const int channel = message[1];
    const int velocity = message[2];
    // A zero-velocity hit is not a release. It reaches no learn and no listener, and it is
    // reported as an error.
    if (velocity == 0) {
        ShowError(FORM_AUDIO_ZERO_VELOCITY);
        return;
    }
    // Audio hits are captured only by a learn for a Trigger track.
    if (Process::learning && Process::learnTrackType == TRACK_TRIGGER)
        Process::LearnCapture(SIGNAL_AUDIO, deviceName, device, message);
    // Input ids combine the device byte and channel. For example, device 2, channel 5 gives
    // INPUT_ID_AUDIO + 2 * INPUT_ID_DEVICE_STEP + 5.
    ForEachListener(
        INPUT_ID_AUDIO + message[0] * INPUT_ID_DEVICE_STEP + channel, false,
        [&](TrackRecord& record) { TriggerHit(record, velocity, velocity, true, false); },
        [](TrackRecord&) {});
    // The status line shows the channel counted from 1.
    if (Process::outlet->IsStatusLogShown())
        PostInputLine(EngineLine::Input(FORM_AUDIO_HIT, deviceName, channel + 1, velocity));
}

void GameDevice(const std::string& deviceName, int device, std::vector<unsigned char>& message) {
    if (!IsWellFormed(SIGNAL_GAME_DEVICE, message)) return;
    (void)device;  // the device is byte 0 of the message
    const int code = message[1];
    const int value = message[2];
    // Buttons and axes share one id space per device, offset by the code.
    const int inputId = INPUT_ID_GAME_DEVICE + message[0] * INPUT_ID_DEVICE_STEP + code;
    const bool button = code >= BUTTON_FIRST && code <= BUTTON_LAST;
    // Only the exact value 64 counts as a press. Button values other than 0 and 64 fall through to
    // the error branch.
    if (button && value == SWITCH_VELOCITY) {
        LearnWhenLearning(SIGNAL_GAME_DEVICE, deviceName, message[0], message);
        SwitchDown(inputId, [](TrackRecord&) { return SWITCH_VELOCITY; });
        if (Process::outlet->IsStatusLogShown())
            PostInputLine(EngineLine::Input(FORM_BUTTON_DOWN, deviceName, code));
    } else if (button && value == 0) {
        SwitchUp(inputId);
        if (Process::outlet->IsStatusLogShown())
            PostInputLine(EngineLine::Input(FORM_BUTTON_UP, deviceName, code));
    } else if (IsAxisLetter(code) && value < 128) {
        LearnWhenLearning(SIGNAL_GAME_DEVICE, deviceName, message[0], message);
        ForEachListener(
            inputId, true,
            [&](TrackRecord& record) {
                if (value > 0)
                    TriggerHit(record, value, value, false, true);
                else
                    TriggerRelease(record, 0x80, true);
            },
            [&](TrackRecord&) { Process::ControllerFromAxis(value); });
        if (Process::outlet->IsStatusLogShown())
            PostInputLine(EngineLine::Input(FORM_AXIS, deviceName, code, value));
    } else if (!IsAxisLetter(code)) {
        // Unknown codes and button values other than 0 and 64.
        ShowError(FORM_UNKNOWN_GAME_DEVICE_SIGNAL, message[0], code, value);
    }
    // An axis value above 127 cannot become a MIDI data byte: it is dropped.
}

void Keyboard(const std::string& deviceName, int device, std::vector<unsigned char>& message) {
    if (!IsWellFormed(SIGNAL_KEYBOARD, message)) return;
    // message[0] is the key, and message[1] is 1 for a press or 0 for a release.
    const int key = message[0];
    const int inputId = INPUT_ID_KEYBOARD + key;
    if (message[1] == 1) {
        LearnWhenLearning(SIGNAL_KEYBOARD, deviceName, device, message);
        // A multi-zone track collects the key's velocity with the zone's offset.
        SwitchDown(inputId, [](TrackRecord& record) {
            // The zone's offset shifts the fixed press velocity, and the result is clamped to the
            // note range. An offset of 70 gives 134, clamped to 127. An offset of -80 gives -16,
            // clamped to 1.
            return std::clamp(SWITCH_VELOCITY + record.preGainOffset[Process::currentZone], 1, 127);
        });
        if (Process::outlet->IsStatusLogShown())
            PostInputLine(EngineLine::Input(FORM_KEY_DOWN, key));
    } else if (message[1] == 0) {
        SwitchUp(inputId);
        if (Process::outlet->IsStatusLogShown()) PostInputLine(EngineLine::Input(FORM_KEY_UP, key));
    } else {
        ShowError(FORM_UNKNOWN_KEYBOARD_SIGNAL);
    }
}

void MouseWheel(const std::string& deviceName, int device, std::vector<unsigned char>& message) {
    if (!IsWellFormed(SIGNAL_MOUSE_WHEEL, message)) return;
    const int direction = message[0];
    // Direction 1 is wheel up and 0 is wheel down. Any other value is an error and reaches no
    // learn or listener.
    if (direction != 0 && direction != 1) {
        ShowError(FORM_UNKNOWN_WHEEL_SIGNAL, direction);
        return;
    }
    // Wheel moves are captured only by a learn for a MidiCC track.
    if (Process::learning && Process::learnTrackType == TRACK_MIDICC)
        Process::LearnCapture(SIGNAL_MOUSE_WHEEL, deviceName, device, message);
    // Trigger listeners ignore the wheel, and MidiCC listeners get the direction.
    ForEachListener(
        INPUT_ID_MOUSE_WHEEL, false, [](TrackRecord&) {},
        [&](TrackRecord&) { Process::ControllerFromWheel(direction == 1); });
    if (Process::outlet->IsStatusLogShown())
        PostInputLine(EngineLine::Input(direction == 1 ? FORM_WHEEL_UP : FORM_WHEEL_DOWN));
}

// Serial messages skip the well-formedness check and reach no listener: they only feed a learn and
// the status log.
void ComPort(const std::string& deviceName, int device, std::vector<unsigned char>& message) {
    LearnWhenLearning(SIGNAL_COM_PORT, deviceName, device, message);
    if (Process::outlet->IsStatusLogShown()) PostInputLine(EngineLine::Input(FORM_COM_PORT));
}

}  // namespace dispatch
