#include "app/AudioLayerDialogs.h"

#include "devices/AudioDevices.h"
#include "widgets/WaitingWindow.h"

#include <wx/dialog.h>

namespace {
constexpr int DETECTION_WIDTH = 300;
constexpr int DETECTION_HEIGHT = 25;
}  // namespace

AudioLayerDialogs::~AudioLayerDialogs() {
    CloseDetectionWindow();
}

void AudioLayerDialogs::ShowDetectionWindow(const std::string& title) {
    if (detectionWindow) return;
    // A window of its own in the middle of the screen: detection also runs
    // while the main window is hidden in the tray or not yet shown. Its size
    // is its body's, under the window manager's title bar, as for the other
    // waiting windows.
    WaitingWindowLook look;
    look.title = look.text = wxString::FromUTF8(title);
    look.style = wxCAPTION | wxSTAY_ON_TOP;
    look.body = wxSize(DETECTION_WIDTH, DETECTION_HEIGHT);
    look.onScreen = true;
    detectionWindow = ShowWaitingWindow(nullptr, look);
}

void AudioLayerDialogs::DetectionEnded() {
    CallAfter([this] {
        if (!AudioDevices::detection.Running()) CloseDetectionWindow();
    });
}

bool AudioLayerDialogs::IsDetectionWindowShown() const {
    return detectionWindow != nullptr;
}

void AudioLayerDialogs::CloseDetectionWindow() {
    if (detectionWindow) {
        detectionWindow->Destroy();
        detectionWindow = nullptr;
    }
}
