#pragma once

// The sample player behind the audio outputs. The output callback clears its
// buffer and lets the mixer add the playing voices; without a mixer the
// outputs play silence.
class AudioMixer {
public:
    virtual ~AudioMixer() = default;

    // Output thread: adds `frames` interleaved frames of `channels` channels at
    // `sampleRate` into `buffer`. Must not allocate.
    virtual void Mix(float* buffer, unsigned long frames, int sampleRate, int channels) = 0;

    // GUI thread, after the streams start: reload every sample whose rate
    // differs from `sampleRate`.
    virtual void ReloadSamples(int sampleRate) = 0;
};
