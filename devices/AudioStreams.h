#pragma once
#include <portaudio.h>

#include <memory>

#include "devices/HitDetector.h"

class AudioLayerUi;
class AudioMixer;

// One opened input device. Its address is the user data of its stream's
// callback, so a record never moves while its stream is open.
struct AudioInputStream {
    PaStreamParameters parameters{};
    PaStream* stream = nullptr;  // none when the device was not found
    const PaDeviceInfo* deviceInfo = nullptr;
    std::unique_ptr<HitDetector> detector;  // per-channel floors, peaks, counters
    AudioLayerUi* ui = nullptr;             // told when the threshold detection ends
};

// One opened output device.
struct AudioOutputStream {
    PaStreamParameters parameters{};
    PaStream* stream = nullptr;
    const PaDeviceInfo* deviceInfo = nullptr;
};

// The callbacks the streams run on the audio library's threads.
int AudioInputCallback(const void* input, void* output, unsigned long frameCount,
                       const PaStreamCallbackTimeInfo* timeInfo, PaStreamCallbackFlags statusFlags,
                       void* userData);
// User data: the AudioMixer, or null for silence.
int AudioOutputCallback(const void* input, void* output, unsigned long frameCount,
                        const PaStreamCallbackTimeInfo* timeInfo, PaStreamCallbackFlags statusFlags,
                        void* userData);
