#pragma once
// What the tests of sound on the audio layer's outputs share: an audio layer
// UI that keeps its errors and shows nothing, waiting for the bank to fall
// silent, and where recorded sound starts.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "devices/AudioLayerUi.h"
#include "playback/SamplePlayer.h"

struct QuietUi : AudioLayerUi {
    void ShowDetectionWindow(const std::string&) override {}
    void DetectionEnded() override {}
};

// The index of the first value that is not silence.
inline size_t FirstSound(const std::vector<float>& values) {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] != 0.0f) return i;
    return values.size();
}

// Waits until the bank plays no voice (at most 10 s), then a little longer so
// that the last buffer reaches the ports. False when a voice still plays.
inline bool WaitUntilSilent(SamplePlayer& bank) {
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (bank.ActiveVoices() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(100ms);
    return bank.ActiveVoices() == 0;
}
