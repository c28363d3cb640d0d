#pragma once
#include <string>

// What the audio layer shows the user, kept behind an interface so that the
// layer needs no window system: the application fills it with its message
// boxes and the detection window, tests record the calls.
class AudioLayerUi {
public:
    virtual ~AudioLayerUi() = default;

    // GUI thread: a message box captioned "Error", kept on top, with OK.
    virtual void ShowError(const std::string& text) = 0;

    // GUI thread: shows the small modeless detection window titled `title`
    // (300 × 25, centred, on top) unless it is shown already.
    virtual void ShowDetectionWindow(const std::string& title) = 0;

    // Audio thread: the threshold detection has ended. The implementation must
    // only post this to the GUI thread; there the window closes unless a new
    // detection has started meanwhile (AudioDevices::detection.Running()).
    virtual void DetectionEnded() = 0;
};
