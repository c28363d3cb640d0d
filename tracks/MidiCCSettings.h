#pragma once
// What the controller track's settings window shows, apart from the window:
// the values of its controls, the rule that keeps the two limits ordered, and
// which device picture an input shows. Cancel returns to a SettingsBackup.

#include <cstdint>
#include <string>

class TrackRecord;

// The fields of a MidiCC track the settings window shows (zone 0 only).
struct MidiCCSettings {
    std::string deviceText, channelText;
    int32_t inputId = 0;
    int32_t drumType = 0;
    int32_t midiNote = 0, midiChannel = 0;
    int32_t compressorLow = 0, compressorHigh = 0;
    bool reverseCC = false, pedalEvent = false;
    int32_t pedalThreshold = 0, pedalVolume = 0, pedalNote = 0, pedalSpeedIntensity = 0;

    static MidiCCSettings Of(const TrackRecord& record);
};

namespace MidiCCLimits {

constexpr int MIN = 0;
constexpr int MAX = 127;

// The value a limit box keeps when `typed` arrives while the other limit is
// `other`: the low limit stays below the high one and the high above the
// low, each within MIN..MAX. Where no such value exists (the other limit at
// the end of the range) the typed value comes back clamped, so that one
// correction always ends the matter.
int CorrectedLow(int typed, int high);
int CorrectedHigh(int typed, int low);

}  // namespace MidiCCLimits

// The device picture the input page shows for an input.
enum class InputPicture { None, Midi, GameDevice, Keyboard, Mouse };
InputPicture InputPictureOf(int inputId);
