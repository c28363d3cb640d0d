/*
 * Tests a file's header in a fixed order: rate, then channels, then raw frames, then converted
 * values. It returns the reason for the first bound broken, or an empty string when every bound
 * holds.
 */
#include "playback/SampleLimits.h"

#include "playback/SampleConverter.h"
#include "playback/SampleSource.h"

namespace SampleLimits {

std::string Refusal(const SampleFileInfo& info, int outputRate) {
    if (info.sampleRate < MIN_RATE || info.sampleRate > MAX_RATE)
        return "its sample rate of " + std::to_string(info.sampleRate) + " Hz is outside " +
               std::to_string(MIN_RATE) + " to " + std::to_string(MAX_RATE) + " Hz";
    if (info.channels < 1 || info.channels > MAX_CHANNELS)
        return "it has " + std::to_string(info.channels) + " channels; a sample may have 1 to " +
               std::to_string(MAX_CHANNELS);
    // Frames beyond this are refused whatever the conversion makes of them,
    // so that the converted count below cannot overflow.
    if (info.frames < 0 || info.frames > MAX_VALUES)
        return "it is too long (" + std::to_string(info.frames) + " frames)";
    // For example, 1,000,000 stereo frames at 44100 Hz become 1,088,435 frames at 48000 Hz, or
    // 2,176,870 values, well under MAX_VALUES.
    const int64_t values =
        SampleConverter::ConvertedFrames(info.frames, info.sampleRate, outputRate) * info.channels;
    if (values > MAX_VALUES)
        return "it is too long: " + std::to_string(values) + " values at " +
               std::to_string(outputRate) + " Hz, more than the " + std::to_string(MAX_VALUES) +
               " a sample may hold";
    return {};
}

}  // namespace SampleLimits
