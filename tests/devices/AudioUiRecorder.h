#pragma once
// Test stand-in for the audio layer's window: records every show and end of
// the detection window. (The layer's error boxes go to a MessageRecorder.)
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "devices/AudioLayerUi.h"

class AudioUiRecorder : public AudioLayerUi {
public:
    void ShowDetectionWindow(const std::string& title) override { windows.push_back(title); }
    void DetectionEnded() override { ++ended; }
    std::vector<std::string> windows;
    std::atomic<int> ended{0};
};
