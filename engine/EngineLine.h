#pragma once
// What the engine tells the status log, the MIDI monitor and its message
// boxes, as a fixed-size record: which text it is and the values to put into
// it. The hit path only fills a record (no allocation); the text is made from
// it later, on the GUI thread, by EngineLineText.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Kind of a status log line.
enum StatusKind { STATUS_KIND_INPUT = 1, STATUS_KIND_OUTPUT = 2 };

// Where a line goes.
enum LineTarget : uint8_t {
    LINE_STATUS_INPUT = 1,   // status log, kind STATUS_KIND_INPUT
    LINE_STATUS_OUTPUT = 2,  // status log, kind STATUS_KIND_OUTPUT
    LINE_MONITOR = 3,        // MIDI monitor
    LINE_MESSAGE_BOX = 4     // an engine message box
};

// Which text a line is.
enum LineForm : uint8_t {
    // Input lines; numbers: MIDI channel, data 1, data 2.
    FORM_MIDI_NOTE_ON,
    FORM_MIDI_NOTE_OFF,
    FORM_MIDI_AFTERTOUCH,
    FORM_MIDI_CC,
    FORM_AUDIO_HIT,    // device; channel + 1, velocity
    FORM_BUTTON_DOWN,  // device; button
    FORM_BUTTON_UP,    // device; button
    FORM_AXIS,         // device; axis letter, value
    FORM_KEY_DOWN,     // key code
    FORM_KEY_UP,       // key code
    FORM_WHEEL_UP,
    FORM_WHEEL_DOWN,
    FORM_COM_PORT,
    // Output line: bytes 0..2 of the produced message, with latency or not.
    FORM_OUTPUT,
    // Monitor line: the bytes of an incoming message.
    FORM_MONITOR,
    // Message boxes; numbers as the text needs them.
    FORM_UNKNOWN_SIGNAL_TYPE,
    FORM_AUDIO_ZERO_VELOCITY,
    FORM_UNKNOWN_GAME_DEVICE_SIGNAL,  // bytes 0, 1, 2 of the message
    FORM_UNKNOWN_KEYBOARD_SIGNAL,
    FORM_UNKNOWN_WHEEL_SIGNAL,  // byte 0
    FORM_NO_MIDICC_TRACK        // controller number
};

struct EngineLine {
    // Longer device names are cut; a monitor line shows at most this many
    // bytes of a message (the MIDI layer takes no system exclusive).
    static constexpr size_t DEVICE_SIZE = 96;
    static constexpr size_t MONITOR_BYTES = 32;

    LineTarget target = LINE_STATUS_INPUT;
    LineForm form = FORM_COM_PORT;
    bool withLatency = false;
    uint8_t byteCount = 0;
    int32_t numbers[3] = {0, 0, 0};
    double latency = 0.0;
    unsigned char bytes[MONITOR_BYTES] = {};
    char device[DEVICE_SIZE] = {};

    static EngineLine Input(LineForm form, int a = 0, int b = 0, int c = 0);
    static EngineLine Input(LineForm form, const std::string& device, int a, int b = 0);
    // The Output line of a produced message (three bytes).
    static EngineLine Output(const std::vector<unsigned char>& message);
    static EngineLine Output(const std::vector<unsigned char>& message, double latency);
    static EngineLine Monitor(const std::vector<unsigned char>& message);
    static EngineLine Box(LineForm form, int a = 0, int b = 0, int c = 0);
};

// The status log's kind of a status line (STATUS_KIND_INPUT or _OUTPUT).
int EngineLineStatusKind(const EngineLine& line);
// The text of a line exactly as the windows show it (allocates).
std::string EngineLineText(const EngineLine& line);
// The caption of a message box line.
std::string EngineLineCaption(const EngineLine& line);
