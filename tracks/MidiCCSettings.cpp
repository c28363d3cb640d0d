/*
 * Reads what the controller track's settings window shows out of a track record, and holds the
 * rules that keep the two limits ordered and that map an input id to a device picture. Of copies
 * zone 0 of the per-zone arrays and the single-valued fields as they are.
 */
#include "tracks/MidiCCSettings.h"

#include "engine/Process.h"
#include "engine/TrackRecord.h"

#include <algorithm>

MidiCCSettings MidiCCSettings::Of(const TrackRecord& r) {
    MidiCCSettings s;
    s.deviceText = r.deviceText[0];
    s.channelText = r.channelText[0];
    s.inputId = r.inputId[0];
    s.drumType = r.drumType;
    s.midiNote = r.midiNote[0];
    s.midiChannel = r.midiChannel[0];
    s.compressorLow = r.compressorLow[0];
    s.compressorHigh = r.compressorHigh[0];
    s.reverseCC = r.reverseCC;
    s.pedalEvent = r.pedalEvent;
    s.pedalThreshold = r.pedalThreshold;
    s.pedalVolume = r.pedalVolume;
    s.pedalNote = r.pedalNote;
    s.pedalSpeedIntensity = r.pedalSpeedIntensity;
    return s;
}

namespace MidiCCLimits {

// Example: typed 100 with high 80 gives 79; with high 0 the result is -1, clamped to 0.
int CorrectedLow(int typed, int high) {
    const int low = typed < high ? typed : high - 1;
    return std::clamp(low, MIN, MAX);
}

int CorrectedHigh(int typed, int low) {
    // Example: typed 10 with low 40 gives 41; with low 127 the result is 128, clamped to 127.
    const int high = low < typed ? typed : low + 1;
    return std::clamp(high, MIN, MAX);
}

}  // namespace MidiCCLimits

// Each input kind owns the 100000 ids from its base up; the ranges are tried in this order, the
// first match wins, and an id in none of them shows no picture.
InputPicture InputPictureOf(int inputId) {
    const auto in = [inputId](int base) { return inputId >= base && inputId < base + 100000; };
    if (in(INPUT_ID_MIDI)) return InputPicture::Midi;
    if (in(INPUT_ID_GAME_DEVICE)) return InputPicture::GameDevice;
    if (in(INPUT_ID_KEYBOARD)) return InputPicture::Keyboard;
    if (in(INPUT_ID_MOUSE_WHEEL)) return InputPicture::Mouse;
    return InputPicture::None;
}
