#pragma once
#include <portaudio.h>

// The stream and probe parameters of the audio layer, apart from the layer so
// that each choice can be checked without a device.

// An input stream takes every input channel of the device, one float buffer
// per channel, at the lowest latency the host offers.
PaStreamParameters InputStreamParameters(int device, const PaDeviceInfo& info);
// The listing probe of an input device: as the stream, at the device's
// default low input latency.
PaStreamParameters InputProbeParameters(int device, const PaDeviceInfo& info);
// An output stream plays interleaved stereo float at the lowest latency.
PaStreamParameters OutputStreamParameters(int device);
// The listing probe of an output device: all its output channels,
// interleaved float, at the device's default low output latency.
PaStreamParameters OutputProbeParameters(int device, const PaDeviceInfo& info);
