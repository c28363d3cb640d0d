#include "devices/AudioStreamParameters.h"

namespace {
PaStreamParameters Make(int device, int channels, PaSampleFormat format, PaTime latency) {
    PaStreamParameters p{};
    p.device = device;
    p.channelCount = channels;
    p.sampleFormat = format;
    p.suggestedLatency = latency;
    p.hostApiSpecificStreamInfo = nullptr;
    return p;
}
constexpr PaSampleFormat kInputFormat = paFloat32 | paNonInterleaved;
}  // namespace

PaStreamParameters InputStreamParameters(int device, const PaDeviceInfo& info) {
    return Make(device, info.maxInputChannels, kInputFormat, 0.0);
}

PaStreamParameters InputProbeParameters(int device, const PaDeviceInfo& info) {
    return Make(device, info.maxInputChannels, kInputFormat, info.defaultLowInputLatency);
}

PaStreamParameters OutputStreamParameters(int device) {
    return Make(device, 2, paFloat32, 0.0);
}

PaStreamParameters OutputProbeParameters(int device, const PaDeviceInfo& info) {
    // An output device is probed at its own output latency; its input latency
    // says nothing about it (and is 0 on output-only devices).
    return Make(device, info.maxOutputChannels, paFloat32, info.defaultLowOutputLatency);
}
