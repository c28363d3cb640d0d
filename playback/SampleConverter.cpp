/*
 * Produces a sample's frames at the output rate from a SampleSource. It reads READ_FRAMES frames
 * at a time into `input` and, when the rates differ, passes them through a libsamplerate state; at
 * equal rates no state is made and Produce copies frames straight out. Refill and Produce share
 * inputStart and inputFrames as the window of frames not yet taken. sourceEnded marks a short
 * read, and drained marks a converter that gave its last frame. The copy constructor clones the
 * state along with that window, so a copy continues mid-stream.
 */
#include "playback/SampleConverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "playback/SampleSource.h"
#include "playback/SampleValues.h"

SampleConverter::SampleConverter(int channelCount, int fileRate, int outputRate)
    : channels(channelCount),
      ratio(static_cast<double>(outputRate) / std::max(fileRate, 1)),
      input(static_cast<size_t>(READ_FRAMES) * channelCount) {
    if (fileRate == outputRate) return;
    int error = 0;
    state = src_new(SRC_SINC_MEDIUM_QUALITY, channels, &error);
    if (state == nullptr) throw std::runtime_error(src_strerror(error));
}

SampleConverter::SampleConverter(const SampleConverter& other)
    : channels(other.channels),
      ratio(other.ratio),
      input(other.input),
      inputStart(other.inputStart),
      inputFrames(other.inputFrames),
      framesRead(other.framesRead),
      sourceEnded(other.sourceEnded),
      drained(other.drained) {
    if (other.state == nullptr) return;
    int error = 0;
    state = src_clone(other.state, &error);
    if (state == nullptr) throw std::runtime_error(src_strerror(error));
}

SampleConverter::~SampleConverter() {
    if (state != nullptr) src_delete(state);
}

int64_t SampleConverter::ConvertedFrames(int64_t fileFrames, int fileRate, int outputRate) {
    // A rate of zero or below leaves the count as it is; otherwise 44100 frames from 44100 Hz to
    // 48000 Hz round to 48000.
    if (fileRate == outputRate || fileRate <= 0) return fileFrames;
    return static_cast<int64_t>(
        std::llround(static_cast<double>(fileFrames) * outputRate / fileRate));
}

bool SampleConverter::Refill(SampleSource& source) {
    // A read happens only once the window is used up, so no untaken frame is overwritten.
    if (inputStart < inputFrames) return true;
    if (sourceEnded) return false;
    inputStart = 0;
    inputFrames = source.Read(input.data(), READ_FRAMES);
    framesRead += inputFrames;
    // Damaged values are mended before the converter sees them: it would
    // spread one NaN over its whole filter.
    SampleValues::Bound(input.data(), inputFrames * channels);
    // A short read marks the end, so the next empty window returns false without reading again.
    if (inputFrames < READ_FRAMES) sourceEnded = true;
    return inputFrames > 0;
}

int64_t SampleConverter::Produce(SampleSource& source, float* out, int64_t frames) {
    int64_t produced = 0;
    if (state == nullptr) {
        while (produced < frames && Refill(source)) {
            const int64_t take = std::min(frames - produced, inputFrames - inputStart);
            std::memcpy(out + produced * channels, input.data() + inputStart * channels,
                        sizeof(float) * take * channels);
            inputStart += take;
            produced += take;
        }
        return produced;
    }
    while (produced < frames && !drained) {
        const bool have = Refill(source);
        SRC_DATA data{};
        data.data_in = input.data() + inputStart * channels;
        // With nothing left to hand over, zero input frames plus end_of_input let the converter
        // flush its filter's remaining output.
        data.input_frames = have ? inputFrames - inputStart : 0;
        data.data_out = out + produced * channels;
        data.output_frames = frames - produced;
        data.end_of_input = sourceEnded ? 1 : 0;
        data.src_ratio = ratio;
        // On a converter error, drained ends this and every later call, and Produce returns fewer
        // frames than asked.
        if (src_process(state, &data) != 0) {
            drained = true;
            break;
        }
        inputStart += data.input_frames_used;
        // Full-scale input may come out a little beyond full scale.
        SampleValues::Bound(data.data_out, data.output_frames_gen * channels);
        produced += data.output_frames_gen;
        // With the whole input handed over and nothing more coming out, the
        // converter is empty.
        if (data.end_of_input && data.output_frames_gen == 0 && inputStart >= inputFrames)
            drained = true;
    }
    return produced;
}
