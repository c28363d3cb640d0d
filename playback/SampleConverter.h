#pragma once
// Converts a sample's frames to the output rate while they are read from its
// file (libsamplerate). A copy carries the whole state of the conversion, so
// the part of a file streamed after the part in memory continues exactly
// where the head stopped. At equal rates the frames pass unchanged.

#include <samplerate.h>

#include <cstdint>
#include <vector>

class SampleSource;

class SampleConverter {
public:
    SampleConverter(int channels, int fileRate, int outputRate);
    SampleConverter(const SampleConverter& other);
    SampleConverter& operator=(const SampleConverter&) = delete;
    ~SampleConverter();

    // Frames at the output rate for `fileFrames` frames of the file.
    static int64_t ConvertedFrames(int64_t fileFrames, int fileRate, int outputRate);

    // Writes up to `frames` converted frames into `out`, reading the source as
    // needed; fewer only once the source has ended and everything is out.
    int64_t Produce(SampleSource& source, float* out, int64_t frames);
    // Frames read from the source so far: where a reopened file continues.
    int64_t FramesRead() const { return framesRead; }
    bool Converts() const { return state != nullptr; }

private:
    bool Refill(SampleSource& source);

    static constexpr int64_t READ_FRAMES = 4096;  // one read from the file
    int channels;
    double ratio;
    SRC_STATE* state = nullptr;
    std::vector<float> input;  // frames read but not yet taken by the converter
    int64_t inputStart = 0;    // first untaken frame in `input`
    int64_t inputFrames = 0;   // frames in `input`
    int64_t framesRead = 0;
    bool sourceEnded = false;
    bool drained = false;
};
