#pragma once

#include "devices/AudioLayerUi.h"

#include <wx/event.h>

class wxFrame;
class wxWindow;

// What the audio layer shows: its error boxes through the modal service and
// the small "do not play" window while the noise floors are measured. The
// end of a measurement arrives on the audio thread and is only queued here.
class AudioLayerDialogs : public AudioLayerUi, public wxEvtHandler {
public:
    explicit AudioLayerDialogs(wxWindow* parent);
    ~AudioLayerDialogs() override;

    void ShowError(const std::string& text) override;
    void ShowDetectionWindow(const std::string& title) override;
    void DetectionEnded() override;

    bool IsDetectionWindowShown() const;

private:
    void CloseDetectionWindow();

    wxWindow* parent;
    wxFrame* detectionWindow = nullptr;
};
