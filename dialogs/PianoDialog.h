#pragma once
// The piano: the 128 MIDI notes as a keyboard picture much wider than the
// window, a miniature of it below, and over the miniature a translucent
// selector that the user drags to scroll the keyboard. A click on a key
// sends a drum note-on {0x98, note, 64} straight to every opened MIDI
// output, past the engine: nothing is recorded, metered or logged.

#include <set>
#include <vector>
#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/frame.h>

class MidiOutput;
class PianoDialog;

// The keyboard picture; pressed keys are drawn over it.
class Keyboard : public wxWindow {
public:
    Keyboard(PianoDialog* owner, const wxBitmap& picture);

    // Pressed keys shown until the next release or selector drag.
    std::set<int> pressed;

private:
    PianoDialog* owner;
    wxBitmap picture;
    wxBitmap pressedBlack, pressedWhite;

    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
};

// The selector over the miniature (a borderless top-level window).
class TranparentWindow : public wxFrame {
public:
    explicit TranparentWindow(PianoDialog* owner);

    bool dragging = false;
    int clickX = 0;
    int clickY = 0;

private:
    PianoDialog* owner;
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
};

class PianoDialog : public wxDialog {
public:
    static constexpr double SCALE = 5.3;
    static constexpr int NOTE_CHANNEL_10 = 0x98;
    static constexpr int NOTE_VELOCITY = 64;

    // Shown, with its selector; built ahead (shown false) both stay hidden
    // until the window is asked for.
    PianoDialog(wxWindow* parent, MidiOutput& outputs, bool shown = true);
    ~PianoDialog() override;

    bool Show(bool show = true) override;

    // Sends the note-on to every opened output; a note outside 0..127 is never sent.
    void SendNote(int note);
    // Shows the note's pressed look until the next release.
    void ShowKey(int note);
    void DeleteKeyImages();

    // The keyboard's x in the window (0 or negative).
    int KeyboardX() const;
    // Moves the selector to screen x (kept within the miniature) and the
    // keyboard under it.
    void MoveSelectorTo(int screenX);

    Keyboard* keyboard;
    wxWindow* overview;
    TranparentWindow* selector;

private:
    MidiOutput& outputs;

    void Arrange();
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnClose(wxCloseEvent& event);
};
