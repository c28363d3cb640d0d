#pragma once
// What one sample may cost the bank, checked from the file's header before
// anything is converted or allocated. A drummer's samples and a backing song
// of several minutes lie far inside these bounds; a damaged or hostile
// header (a rate of 1 Hz, a thousand channels) does not, and would otherwise
// ask for gigabytes or make the rate converter fail.

#include <cstdint>
#include <string>

struct SampleFileInfo;

namespace SampleLimits {

// Sample rates a file may state, in Hz.
constexpr int MIN_RATE = 1000;
constexpr int MAX_RATE = 768000;
// Channels a file may have (the mixer plays the first two).
constexpr int MAX_CHANNELS = 32;
// Values (frames x channels) of the whole sample once converted to the
// output rate: 1 GiB as floats, 46 minutes of stereo at 48000 Hz.
constexpr int64_t MAX_VALUES = int64_t{1} << 28;

// Why a file with `info` is refused at `outputRate`, or empty when it may be
// loaded.
std::string Refusal(const SampleFileInfo& info, int outputRate);

}  // namespace SampleLimits
