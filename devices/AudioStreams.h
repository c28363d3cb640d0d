#pragma once
#include <portaudio.h>

#include <memory>

#include "devices/HitDetector.h"

class AudioCallbackGate;
class AudioLayerUi;
class AudioMixer;
class ThresholdDetection;

// One opened input device. Its address is the user data of its stream's
// callback, so a record never moves while its stream is open.
struct AudioInputStream {
    PaStreamParameters parameters{};
    PaStream* stream = nullptr;  // none when the device was not found
    const PaDeviceInfo* deviceInfo = nullptr;
    std::unique_ptr<HitDetector> detector;    // per-channel floors, peaks, counters
    AudioLayerUi* ui = nullptr;               // told when the threshold detection ends
    ThresholdDetection* detection = nullptr;  // the layer's, shared by every input
    AudioCallbackGate* gate = nullptr;        // the layer's
};

// One opened output device; like an input, the user data of its callback.
struct AudioOutputStream {
    PaStreamParameters parameters{};
    PaStream* stream = nullptr;
    const PaDeviceInfo* deviceInfo = nullptr;
    AudioMixer* mixer = nullptr;  // null: the output plays silence
    int sampleRate = 0;           // the rate the stream was opened at
    AudioCallbackGate* gate = nullptr;
};
