#pragma once
// The player's options: the speed of the notes, the latency by which they
// are drawn early and line smoothing, acting at once on the running view.
// Ok keeps the values; Cancel and the close box put back those of the last
// Ok (or of the window's creation) and hide the window.

#include <wx/dialog.h>

class GLCanvas;
class wxCheckBox;
class wxSlider;

class KvmPlayerOptions : public wxDialog {
public:
    enum { SPEED_ID = 100, OK_ID = 101, CANCEL_ID = 102, LATENCY_ID = 103, SMOOTHING_ID = 104 };
    // The slider shows the speed in ten-thousandths of a scene unit a millisecond.
    static constexpr float SPEED_SCALE = 10000.0f;

    KvmPlayerOptions(wxWindow* player, GLCanvas& canvas);

    // Writes the backup back into the canvas and sets the controls from it.
    void RestoreValues();

    wxSlider* speedSlider = nullptr;
    wxSlider* latencySlider = nullptr;
    wxCheckBox* lineSmoothingBox = nullptr;

    float backupSpeed = 0;
    int backupLatency = 0;
    bool backupLineSmoothing = true;

private:
    void TakeBackup();
    void ShowValues();
    void OnClose(wxCloseEvent& event);
    // Gives the client area room for Ok and Cancel, whole.
    void KeepButtonsWhole();

    GLCanvas& canvas;
};
