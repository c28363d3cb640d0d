#pragma once
// The callbacks the audio streams run on the audio library's threads. Each
// knows only the stream record it is handed as user data and what that
// record points to: the hit detector, the threshold detection, the mixer and
// the gate through which the layer silences the callbacks. They allocate
// nothing and take no lock.

#include <portaudio.h>

// User data: the stream's AudioInputStream.
int AudioInputCallback(const void* input, void* output, unsigned long frameCount,
                       const PaStreamCallbackTimeInfo* timeInfo, PaStreamCallbackFlags statusFlags,
                       void* userData);
// User data: the stream's AudioOutputStream; without a mixer it plays silence.
int AudioOutputCallback(const void* input, void* output, unsigned long frameCount,
                        const PaStreamCallbackTimeInfo* timeInfo, PaStreamCallbackFlags statusFlags,
                        void* userData);
