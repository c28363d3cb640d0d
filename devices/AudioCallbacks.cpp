#include <algorithm>

#include "devices/AudioDevices.h"
#include "devices/AudioLayerUi.h"
#include "devices/AudioMixer.h"
#include "devices/AudioStreams.h"

namespace {

// Counts a callback as inside from before its look at the flag to its return,
// so that SilenceStreams knows when none is left in the engine or the mixer.
class CallbackInside {
public:
    CallbackInside() { AudioDevices::callbacksInside.fetch_add(1); }
    ~CallbackInside() { AudioDevices::callbacksInside.fetch_sub(1); }
    CallbackInside(const CallbackInside&) = delete;
    CallbackInside& operator=(const CallbackInside&) = delete;
    bool Silenced() const { return AudioDevices::silenced.load(); }
};

}  // namespace

int AudioInputCallback(const void* input, void*, unsigned long frameCount,
                       const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* userData) {
    const CallbackInside inside;
    if (input == nullptr || inside.Silenced()) return paContinue;
    auto* record = static_cast<AudioInputStream*>(userData);
    // Exactly one callback, on whichever stream, ends a detection; the window
    // belongs to the GUI thread, so its end is only handed over.
    if (AudioDevices::detection.EndIfDue() && record->ui != nullptr) {
        record->ui->DetectionEnded();
    }
    record->detector->Run(static_cast<const float* const*>(input), frameCount,
                          AudioDevices::detection.Running());
    return paContinue;
}

int AudioOutputCallback(const void*, void* output, unsigned long frameCount,
                        const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* userData) {
    const CallbackInside inside;
    auto* buffer = static_cast<float*>(output);
    std::fill(buffer, buffer + frameCount * 2, 0.0f);
    if (userData != nullptr && !inside.Silenced()) {
        static_cast<AudioMixer*>(userData)->Mix(buffer, frameCount, AudioDevices::outputSampleRate,
                                                2);
    }
    return paContinue;
}
