#pragma once
// One loaded sample of the bank: its head (or all of it) converted to the
// output rate and held in memory, and what a voice needs to stream the rest
// of a wave file. Shared with holders that keep a record they asked for; the
// bank marks it no longer loaded when it lets go, so a holder never reads
// freed data and can tell that it must look again.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "playback/SampleConverter.h"

struct SampleRecord {
    std::string path;            // the key, compared exactly
    std::vector<float> data;     // framesInMemory x channels values, interleaved, +-1.0
    int32_t totalFrames = 0;     // frames of the whole sample at sampleRate
    int32_t framesInMemory = 0;  // frames held in data (the head)
    int32_t sampleRate = 0;      // rate of data: the output rate when it was loaded
    int32_t fileSampleRate = 0;  // Hz, as the file states it
    int32_t channels = 0;        // channels of the file
    int32_t format = 0;          // the sound-file library's format code; 6 for MP3
    int32_t sections = 0;
    int32_t seekable = 0;
    int32_t requestedFrames = 0;  // file frames asked to hold (-1 whole): kept by a reload
    bool streamed = false;        // a wave file whose tail plays from disk

    // Conversion state at the end of the head, for the tail of a streamed file.
    std::shared_ptr<const SampleConverter> boundary;

    std::atomic<bool> loaded{true};
    bool IsLoaded() const { return loaded.load(); }
};
