#pragma once

#include "devices/AudioLayerUi.h"

#include <wx/event.h>

class wxDialog;

// What the audio layer shows of its own: the small "do not play" window
// while the noise floors are measured. The end of a measurement arrives on
// the audio thread and is only queued here.
class AudioLayerDialogs : public AudioLayerUi, public wxEvtHandler {
public:
    AudioLayerDialogs() = default;
    ~AudioLayerDialogs() override;

    void ShowDetectionWindow(const std::string& title) override;
    void DetectionEnded() override;

    bool IsDetectionWindowShown() const;

private:
    void CloseDetectionWindow();

    wxDialog* detectionWindow = nullptr;
};
