#include "app/AudioLayerDialogs.h"

#include "devices/AudioDevices.h"
#include "widgets/WaitingText.h"
#include "widgets/ShownInPlace.h"

#include <wx/frame.h>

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
    // while the main window is hidden in the tray or not yet shown.
    // Its size is its body's, under whatever title bar the window manager
    // draws: made at that size as a whole, the body would be a few pixels
    // high and the text cut (GTK even refuses a body of no height).
    detectionWindow = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition,
                                  wxDefaultSize, wxCAPTION | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW);
    detectionWindow->SetClientSize(DETECTION_WIDTH, DETECTION_HEIGHT);
    PutWaitingText(*detectionWindow, detectionWindow->GetTitle());
    detectionWindow->CentreOnScreen();
    ShowInPlace(*detectionWindow);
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
