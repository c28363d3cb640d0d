#pragma once
#include <string>

// The audio layer's one window, kept behind an interface so that the layer
// needs no window system: the application fills it with the detection
// window, tests record the calls. (The layer's error boxes go to its
// message service.)
class AudioLayerUi {
public:
    virtual ~AudioLayerUi() = default;

    // GUI thread: shows the small modeless detection window titled `title`
    // (300 × 25, centred, on top) unless it is shown already.
    virtual void ShowDetectionWindow(const std::string& title) = 0;

    // Audio thread: the threshold detection has ended. The implementation must
    // only post this to the GUI thread; there the window closes unless a new
    // detection has started meanwhile (AudioDevices::detection.Running()).
    virtual void DetectionEnded() = 0;
};
