/*
 * Builds fixed-size EngineLine records and later turns them into display text. Each factory fills
 * the target and form through Numbered; Input adds a cut-down device name, and Output and Monitor
 * copy message bytes through WithBytes. EngineLineText picks a format by the record's form and
 * fills it from `numbers`, `device` or `bytes`. EngineLineStatusKind and EngineLineCaption derive
 * the log kind and the box caption from the same record.
 */
#include "engine/EngineLine.h"

#include "engine/TextFormat.h"

#include <algorithm>
#include <cstring>

namespace {

// The Output line's prefix by status; empty for statuses without one.
std::string OutputPrefix(int status, int velocity) {
    // The low nibble is the 0-based channel, shown 1-based; status 0x93 gives channel 4.
    const int channel = (status & 0x0F) + 1;
    // The high nibble selects the message type.
    switch (status & 0xF0) {
        case 0x90:
            // A note-on with velocity 0 is labelled as a note-off.
            return TextFormat(velocity > 0 ? "Midi NoteON:  %d  " : "Midi NoteOFF:  %d  ", channel);
        case 0x80:
            return TextFormat("Midi NoteOFF: %d  ", channel);
        case 0xA0:
            return TextFormat("Midi Aftertouch: ch-%d  ", channel);
        case 0xB0:
            return TextFormat("Midi CC: %d  ", channel);
        case 0xC0:
            return TextFormat("Midi PC: %d  ", channel);
        // Other statuses get no prefix, but the line still shows its two data bytes.
        default:
            return std::string();
    }
}

EngineLine Numbered(LineTarget target, LineForm form, int a, int b, int c) {
    EngineLine line;
    line.target = target;
    line.form = form;
    line.numbers[0] = a;
    line.numbers[1] = b;
    line.numbers[2] = c;
    return line;
}

EngineLine WithBytes(LineTarget target, LineForm form, const std::vector<unsigned char>& message) {
    EngineLine line = Numbered(target, form, 0, 0, 0);
    // The count is capped at MONITOR_BYTES, so a 40-byte message keeps 32 bytes, which always fits
    // byteCount's uint8_t.
    const size_t count = std::min(message.size(), EngineLine::MONITOR_BYTES);
    std::copy_n(message.begin(), count, line.bytes);
    line.byteCount = static_cast<uint8_t>(count);
    return line;
}

}  // namespace

EngineLine EngineLine::Input(LineForm form, int a, int b, int c) {
    return Numbered(LINE_STATUS_INPUT, form, a, b, c);
}

EngineLine EngineLine::Input(LineForm form, const std::string& device, int a, int b) {
    EngineLine line = Numbered(LINE_STATUS_INPUT, form, a, b, 0);
    // At most 95 characters are kept, leaving room for the terminator written below.
    const size_t length = std::min(device.size(), DEVICE_SIZE - 1);
    std::memcpy(line.device, device.data(), length);
    line.device[length] = '\0';
    return line;
}

EngineLine EngineLine::Output(const std::vector<unsigned char>& message) {
    return WithBytes(LINE_STATUS_OUTPUT, FORM_OUTPUT, message);
}

EngineLine EngineLine::Output(const std::vector<unsigned char>& message, double latency) {
    EngineLine line = Output(message);
    line.withLatency = true;
    line.latency = latency;
    return line;
}

EngineLine EngineLine::Monitor(const std::vector<unsigned char>& message) {
    return WithBytes(LINE_MONITOR, FORM_MONITOR, message);
}

EngineLine EngineLine::Box(LineForm form, int a, int b, int c) {
    return Numbered(LINE_MESSAGE_BOX, form, a, b, c);
}

int EngineLineStatusKind(const EngineLine& line) {
    // Every target other than LINE_STATUS_OUTPUT counts as input, including monitor and
    // message-box lines.
    return line.target == LINE_STATUS_OUTPUT ? STATUS_KIND_OUTPUT : STATUS_KIND_INPUT;
}

std::string EngineLineText(const EngineLine& line) {
    const int a = line.numbers[0];
    const int b = line.numbers[1];
    const int c = line.numbers[2];
    switch (line.form) {
        case FORM_MIDI_NOTE_ON:
            return TextFormat("Midi Note-ON: ch-%d note-%d vel-%d", a, b, c);
        case FORM_MIDI_NOTE_OFF:
            return TextFormat("Midi Note-OFF: ch-%d note-%d vel-%d", a, b, c);
        case FORM_MIDI_AFTERTOUCH:
            return TextFormat("Midi Aftertouch: ch-%d note-%d vel-%d", a, b, c);
        case FORM_MIDI_CC:
            return TextFormat("Midi CC: ch-%d note-%d vel-%d", a, b, c);
        case FORM_AUDIO_HIT:
            // `device` is always terminated, because it starts zeroed and Input writes a
            // terminator, so %s stops inside the array.
            return TextFormat("%s: ch-%d: vel-%d", line.device, a, b);
        case FORM_BUTTON_DOWN:
            return TextFormat("%s: Button Down: but-%d", line.device, a);
        case FORM_BUTTON_UP:
            return TextFormat("%s: Button Up: but-%d", line.device, a);
        case FORM_AXIS:
            // %c prints `a` as a character, so the axis letter is stored as its character code.
            return TextFormat("%s: Axis %c: %d", line.device, a, b);
        case FORM_KEY_DOWN:
            return TextFormat("Keyboard Down: key-%d", a);
        case FORM_KEY_UP:
            return TextFormat("Keyboard Up: key-%d", a);
        case FORM_WHEEL_UP:
            return "Mouse Wheel Up";
        case FORM_WHEEL_DOWN:
            return "Mouse Wheel Down";
        case FORM_COM_PORT:
            return "COM Port Signal";
        case FORM_OUTPUT: {
            // A line with fewer than three bytes gives empty text.
            if (line.byteCount < 3) return std::string();
            // The prefix reads the status from byte 0 and the velocity from byte 2. For example,
            // {0x90, 38, 0} gives "Midi NoteOFF:  1  38  0".
            std::string text = OutputPrefix(line.bytes[0], line.bytes[2]) +
                               TextFormat("%d  %d", line.bytes[1], line.bytes[2]);
            // %f prints the latency with six decimal places.
            if (line.withLatency) text += TextFormat("       Latency: %fms", line.latency);
            return text;
        }
        case FORM_MONITOR: {
            std::string text;
            // Each byte is followed by a space, the last one included.
            for (size_t i = 0; i < line.byteCount; ++i) text += TextFormat("%d ", line.bytes[i]);
            return text;
        }
        case FORM_UNKNOWN_SIGNAL_TYPE:
            return "Error in Process::Send, unknown signal type";
        case FORM_AUDIO_ZERO_VELOCITY:
            return "Error: Audio Proc is attempting to send 0 velocities";
        case FORM_UNKNOWN_GAME_DEVICE_SIGNAL:
            return TextFormat("Error: Recieved an Unknown Signal Type from JoyProc %d %d %d", a, b,
                              c);
        case FORM_UNKNOWN_KEYBOARD_SIGNAL:
            return "Error: Recieved an Unknown Signal Type From Keyboard";
        case FORM_UNKNOWN_WHEEL_SIGNAL:
            return TextFormat("Error: Recieved an Unknown Signal type from Mouse %d", a);
        case FORM_NO_MIDICC_TRACK:
            return TextFormat(
                "Please create a MidiCC track to controll this output with MidiCC Note %d", a);
    }
    // This is reached only by a form value outside the enum.
    return std::string();
}

std::string EngineLineCaption(const EngineLine& line) {
    // Only the missing-MidiCC-track box has a caption; every other line gets an empty one.
    return line.form == FORM_NO_MIDICC_TRACK ? "Message" : "";
}
