/*
 * Input callbacks pass each buffer to their stream's hit detector and end a due threshold
 * detection; output callbacks clear the stereo buffer and let the mixer fill it. Each holds an
 * Inside guard on the gate from start to return, so the GUI thread's Silence returns only once
 * none is in the detector or mixer.
 */
#include "devices/AudioCallbacks.h"

#include <algorithm>

#include "devices/AudioCallbackGate.h"
#include "devices/AudioLayerUi.h"
#include "devices/AudioMixer.h"
#include "devices/AudioStreams.h"
#include "devices/ThresholdDetection.h"

int AudioInputCallback(const void* input, void*, unsigned long frameCount,
                       const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* userData) {
    auto* record = static_cast<AudioInputStream*>(userData);
    // Counted before the gate is read, so a callback that sees it open is waited for.
    const AudioCallbackGate::Inside inside(*record->gate);
    if (input == nullptr || inside.Silenced()) return paContinue;
    // Exactly one callback, on whichever stream, ends a detection; the window
    // belongs to the GUI thread, so its end is only handed over.
    if (record->detection->EndIfDue() && record->ui != nullptr) {
        record->ui->DetectionEnded();
    }
    record->detector->Run(static_cast<const float* const*>(input), frameCount,
                          record->detection->Running());
    return paContinue;
}

int AudioOutputCallback(const void*, void* output, unsigned long frameCount,
                        const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* userData) {
    auto* record = static_cast<AudioOutputStream*>(userData);
    const AudioCallbackGate::Inside inside(*record->gate);
    auto* buffer = static_cast<float*>(output);
    // Two interleaved channels: 256 frames clear 512 floats. Clearing first makes a silenced or
    // mixer-less stream play silence.
    std::fill(buffer, buffer + frameCount * 2, 0.0f);
    if (record->mixer != nullptr && !inside.Silenced()) {
        record->mixer->Mix(buffer, frameCount, record->sampleRate, 2);
    }
    return paContinue;
}
