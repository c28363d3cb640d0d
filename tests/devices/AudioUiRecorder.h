#pragma once
// Test stand-in for the audio layer's windows: records every message box and
// every show and end of the detection window.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "devices/AudioLayerUi.h"

class AudioUiRecorder : public AudioLayerUi {
public:
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowDetectionWindow(const std::string& title) override { windows.push_back(title); }
    void DetectionEnded() override { ++ended; }
    std::vector<std::string> errors;
    std::vector<std::string> windows;
    std::atomic<int> ended{0};
};
