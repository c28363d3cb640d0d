/*
 * A JACK client with one audio output port per channel that plays a series of bursts for tests.
 * Play hands a new series over from the test's thread, and OnProcess renders it on JACK's process
 * thread through SampleAt. The playing flag guards the handover, and the cycles counter lets Play
 * wait until the process thread is off the old series. The first playing cycle fixes startFrame,
 * and burst offsets count from it. PeakFrames and FrameAt turn those offsets and CLOCK_MONOTONIC
 * times into JACK frames.
 */
#include "AudioBurstGenerator.h"

#include <jack/jack.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <stdexcept>

#include "TriggerShape.h"

AudioBurstGenerator::AudioBurstGenerator(const std::string& clientName, int channels)
    : name(clientName) {
    // JackNoStartServer makes the open fail when no server runs, and the constructor then throws.
    client = jack_client_open(
        name.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), nullptr);
    if (client == nullptr) throw std::runtime_error("no JACK server for " + name);
    for (int ch = 0; ch < channels; ++ch) {
        const std::string port = "out_" + std::to_string(ch + 1);
        ports.push_back(
            jack_port_register(client, port.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
    }
    // A distinct noise seed per channel: channel 0 gets 101 and channel 1 gets 8020.
    for (int ch = 0; ch < channels; ++ch) noiseState.push_back(101u + 7919u * uint32_t(ch));
    jack_set_process_callback(client, &AudioBurstGenerator::OnProcess, this);
    if (jack_activate(client) != 0) {
        jack_client_close(client);
        throw std::runtime_error("cannot activate " + name);
    }
}

AudioBurstGenerator::~AudioBurstGenerator() {
    jack_deactivate(client);
    jack_client_close(client);
}

void AudioBurstGenerator::Play(const std::vector<Burst>& bursts) {
    // A cycle may already have read playing as true. Waiting until the counter has gone up by two
    // means a whole cycle has started after the flag was cleared.
    if (playing.exchange(false)) {
        // The process thread reads the series while playing: let it finish
        // the cycle it may be in before the series changes.
        const uint64_t seen = cycles.load();
        while (cycles.load() < seen + 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A start frame of -1 makes the next playing cycle take its own frame time as offset 0.
    startFrame.store(-1);
    done.store(false);
    series = bursts;
    seriesEnd = 0;
    longest = 0;
    firstLive = 0;
    for (const Burst& b : series) {
        // seriesEnd is the latest end of any burst, so a burst at offset 1000 with length 300 ends
        // at 1300.
        seriesEnd = std::max<int64_t>(seriesEnd, b.offset + Length(b));
        longest = std::max<int64_t>(longest, Length(b));
    }
    playing.store(true);  // the process thread reads the series only from now on
}

std::vector<int64_t> AudioBurstGenerator::PeakFrames() const {
    std::vector<int64_t> frames;
    // In SampleAt's plain ramp, i = RISE_FRAMES - 1 is the first frame where the value reaches the
    // full peak.
    for (const Burst& b : series) frames.push_back(startFrame.load() + b.offset + RISE_FRAMES - 1);
    return frames;
}

int64_t AudioBurstGenerator::FrameAt(int64_t monotonicNs) const {
    // JACK's own clock runs at the same pace as CLOCK_MONOTONIC but from
    // another origin: carry the time over by the offset measured now.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // jack_get_time counts microseconds, so the monotonic time is brought to microseconds as well.
    const int64_t offsetUs =
        int64_t(jack_get_time()) - (int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
    return jack_time_to_frames(client, static_cast<jack_time_t>(monotonicNs / 1000 + offsetUs));
}

int64_t AudioBurstGenerator::Length(const Burst& b) {
    // A non-positive decay picks the plain ramp and ring. Shaped bursts get CROSS_DELAY added so
    // the neighbour's delayed copy fits in the length.
    if (b.decayFrames <= 0.0) return RISE_FRAMES + RING_FRAMES;
    return TriggerShape{b.peak, b.decayFrames, b.ringCycleFrames}.Length() + CROSS_DELAY;
}

float AudioBurstGenerator::SampleAt(int channel, int64_t frame) const {
    float value = 0.0f;
    // The loop stops at the first burst that starts after `frame`, so it takes bursts in the order
    // given.
    for (size_t n = firstLive; n < series.size() && series[n].offset <= frame; ++n) {
        const Burst& b = series[n];
        const int64_t i = frame - b.offset;
        if (b.decayFrames > 0.0) {
            // Real hits overlap: tails add up, and so does the neighbour's copy.
            if (b.channel == channel) {
                value += TriggerShape{b.peak, b.decayFrames, b.ringCycleFrames}.At(i);
            } else if (b.crossShare > 0.0f && ports.size() == 2) {
                value += TriggerShape{b.peak * b.crossShare, b.decayFrames, b.ringCycleFrames}.At(
                    i - CROSS_DELAY);
            }
            continue;
        }
        if (b.channel != channel) continue;
        if (i < 0 || i >= RISE_FRAMES + RING_FRAMES) continue;
        if (i < RISE_FRAMES) {
            // Plain bursts assign instead of adding, so a later plain burst on the same channel
            // replaces an earlier one. With a 4-frame rise, frames 0 to 3 give a quarter, a half,
            // three quarters and the full peak.
            value = b.peak * float(i + 1) / float(RISE_FRAMES);
        } else {
            const int64_t k = i - RISE_FRAMES + 1;
            // The ring starts just under 0.8 of the peak and falls linearly. Its sign flips every
            // frame, and k = 1 is negative.
            const float a = 0.8f * b.peak * float(RING_FRAMES - k) / float(RING_FRAMES);
            value = (k % 2) ? -a : a;  // a piezo rings both ways
        }
    }
    return value;
}

int AudioBurstGenerator::OnProcess(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<AudioBurstGenerator*>(arg);
    // Once done is set, every later cycle writes silence until Play runs again.
    const bool playing = self->playing.load() && !self->done.load();
    if (playing && self->startFrame.load() < 0)
        self->startFrame.store(jack_last_frame_time(self->client));
    const int64_t cycleStart =
        playing ? jack_last_frame_time(self->client) - self->startFrame.load() : 0;
    const float hissAmplitude = self->noise.load();
    for (size_t ch = 0; ch < self->ports.size(); ++ch) {
        auto* out = static_cast<float*>(jack_port_get_buffer(self->ports[ch], frames));
        for (jack_nframes_t i = 0; i < frames; ++i)
            out[i] = playing ? self->SampleAt(int(ch), cycleStart + i) : 0.0f;
        if (hissAmplitude > 0.0f) {
            // The noise state is carried over between cycles by the store below.
            InputNoise hiss{hissAmplitude, self->noiseState[ch], self->noiseDraws.load()};
            for (jack_nframes_t i = 0; i < frames; ++i) out[i] += hiss.Next();
            self->noiseState[ch] = hiss.state;
        }
    }
    // Bursts that ended before this cycle are skipped from now on.
    while (playing && self->firstLive < self->series.size() &&
           self->series[self->firstLive].offset + self->longest < cycleStart)
        ++self->firstLive;
    // Done is set when the end of this cycle reaches seriesEnd.
    if (playing && cycleStart + frames >= self->seriesEnd) self->done.store(true);
    // Counted on every cycle, played or not, which is what Play's wait relies on.
    self->cycles.fetch_add(1);
    return 0;
}
