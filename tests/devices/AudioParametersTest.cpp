/*
 * Checks the PortAudio parameters built for the input and output streams and for their probes
 * against a table of expected device, channel count, sample format and suggested latency. Every
 * case is built from a fake card whose input latency (0.004) and output latency (0.011) differ, so
 * a probe that picks the wrong direction's latency fails. Streams are expected to ask for zero
 * latency, and probes for the card's default low latency in their own direction.
 */
#include <gtest/gtest.h>

#include "devices/AudioStreamParameters.h"

namespace {

// A device whose input and output latencies differ, so that a probe that
// takes the wrong one shows.
PaDeviceInfo Device(int inputs, int outputs) {
    PaDeviceInfo info{};
    info.name = "card";
    info.maxInputChannels = inputs;
    info.maxOutputChannels = outputs;
    info.defaultLowInputLatency = 0.004;
    info.defaultLowOutputLatency = 0.011;
    info.defaultSampleRate = 48000;
    return info;
}

TEST(AudioStreamParameters, EachStreamAndProbeAsksForItsOwnFormat) {
    struct Case {
        const char* name;
        PaStreamParameters p;
        int device, channels;
        PaSampleFormat format;
        PaTime latency;
    };
    // The duplex card has 16 inputs and 4 outputs. Its output probe must therefore report 4
    // channels and 0.011, not 16 channels or 0.004.
    const PaDeviceInfo sixteenIn = Device(16, 4);
    const PaDeviceInfo outOnly = Device(0, 8);
    const Case cases[] = {
        {"input stream: every channel, one buffer each, lowest latency",
         InputStreamParameters(3, sixteenIn), 3, 16, paFloat32 | paNonInterleaved, 0.0},
        {"input probe: at the input latency", InputProbeParameters(3, sixteenIn), 3, 16,
         paFloat32 | paNonInterleaved, 0.004},
        {"output stream: interleaved stereo, lowest latency", OutputStreamParameters(5), 5, 2,
         paFloat32, 0.0},
        {"output probe: every output channel at the output latency",
         OutputProbeParameters(5, outOnly), 5, 8, paFloat32, 0.011},
        {"output probe of a duplex card: still the output latency",
         OutputProbeParameters(3, sixteenIn), 3, 4, paFloat32, 0.011},
    };
    // SCOPED_TRACE tags any failure with the case's text, since all cases share the same five
    // checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.p.device, c.device);
        EXPECT_EQ(c.p.channelCount, c.channels);
        EXPECT_EQ(c.p.sampleFormat, c.format);
        // The latency is compared exactly: the expected values are the same literals the fake card
        // holds, so they must pass through unchanged.
        EXPECT_EQ(c.p.suggestedLatency, c.latency);
        EXPECT_EQ(c.p.hostApiSpecificStreamInfo, nullptr);
    }
}

}  // namespace
