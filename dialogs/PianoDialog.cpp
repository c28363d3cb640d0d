/*
 * Shows a piano keyboard picture wider than the window, with a miniature of it below and a
 * translucent selector frame over the miniature. Dragging the selector moves the keyboard left by
 * the selector's offset times SCALE, so the window shows the part of the keyboard under the
 * selector. Pressing a key sends a note message through the MIDI outputs and marks the key as
 * pressed; releasing the button, or using the selector, clears every mark. The selector is its own
 * top-level frame floating over the dialog, so Show, Arrange and the size and move handlers keep
 * it in step with the dialog.
 */
#include "dialogs/PianoDialog.h"

#include "dialogs/PianoKeys.h"
#include "dialogs/PianoPictures.h"
#include "engine/MidiOutput.h"
#include "widgets/WindowManagerRole.h"

#include <algorithm>
#include <wx/dcbuffer.h>
#include <wx/statbmp.h>

namespace {
const wxColour WINDOW_BACKGROUND(30, 30, 30);
const wxColour SELECTOR_COLOUR(0, 0, 100);
constexpr int SELECTOR_ALPHA = 120;
constexpr int OVERVIEW_Y = 220;
constexpr int OVERVIEW_WIDTH = 599;
constexpr int SELECTOR_HEIGHT = 40;
}  // namespace

// ---- Keyboard ----

Keyboard::Keyboard(PianoDialog* pianoOwner, const wxBitmap& keyboardPicture)
    : wxWindow(pianoOwner, wxID_ANY, wxPoint(0, 0), keyboardPicture.GetSize(), wxNO_BORDER),
      owner(pianoOwner),
      picture(keyboardPicture),
      pressedBlack(PianoPictures::PressedKey(true)),
      pressedWhite(PianoPictures::PressedKey(false)) {
    // With the paint background style, OnPaint covers the whole window with the picture.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &Keyboard::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &Keyboard::OnMouse, this);
    // Double clicks are bound as well, so a quick second press on a key still sounds.
    Bind(wxEVT_LEFT_DCLICK, &Keyboard::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &Keyboard::OnMouse, this);
}

void Keyboard::OnPaint(wxPaintEvent&) {
    using namespace PianoKeys;
    wxAutoBufferedPaintDC dc(this);
    dc.DrawBitmap(picture, 0, 0);
    wxMemoryDC source;
    source.SelectObjectAsSource(picture);
    // The black key band runs from just under the labels down to BLACK_BOTTOM.
    const int blackTop = LABEL_BOTTOM + 1;
    const int blackHeight = BLACK_BOTTOM - LABEL_BOTTOM;
    // Pressed white keys are drawn first and pressed black keys last, so pressed black keys stay
    // above pressed white ones.
    for (int note : pressed) {
        if (IsBlack(note)) continue;
        dc.DrawBitmap(pressedWhite, PressedX(note), PRESSED_TOP);
        // The black keys beside a pressed white key stay on top of it.
        for (int neighbour : {note - 1, note + 1}) {
            if (neighbour < 0 || neighbour >= NOTES || !IsBlack(neighbour)) continue;
            const int x = PressedX(neighbour);
            // Copies the unpressed black key from the picture back over the pressed white key's
            // image.
            dc.Blit(x, blackTop, BLACK_PRESSED_WIDTH, blackHeight, &source, x, blackTop);
        }
    }
    for (int note : pressed)
        if (IsBlack(note)) dc.DrawBitmap(pressedBlack, PressedX(note), PRESSED_TOP);
}

void Keyboard::OnMouse(wxMouseEvent& event) {
    if (event.LeftUp()) {
        // Releasing the button clears every pressed mark, not only the key under the pointer.
        owner->DeleteKeyImages();
        return;
    }
    const int note = PianoKeys::NoteAt(event.GetX(), event.GetY());
    if (note == PianoKeys::NO_NOTE) return;
    owner->SendNote(note);
    owner->ShowKey(note);
}

// ---- Selector ----

TranparentWindow::TranparentWindow(PianoDialog* pianoOwner)
    : wxFrame(pianoOwner, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(100, SELECTOR_HEIGHT),
              wxBORDER_NONE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT),
      owner(pianoOwner) {
    SetBackgroundColour(SELECTOR_COLOUR);
    // Alpha 120 of 255, so the miniature shows through the selector.
    SetTransparent(SELECTOR_ALPHA);
    Bind(wxEVT_LEFT_DOWN, &TranparentWindow::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &TranparentWindow::OnMouse, this);
    Bind(wxEVT_MOTION, &TranparentWindow::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &TranparentWindow::OnMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &TranparentWindow::OnCaptureLost, this);
}

void TranparentWindow::OnMouse(wxMouseEvent& event) {
    if (event.LeftDown()) {
        clickX = event.GetX();
        clickY = event.GetY();
        dragging = true;
        // Capture keeps motion events arriving while the pointer is outside the small frame.
        if (!HasCapture()) CaptureMouse();
        return;
    }
    if (event.LeftUp() || (event.Leaving() && HasCapture())) {
        dragging = false;
        if (HasCapture()) ReleaseMouse();
        owner->DeleteKeyImages();
        return;
    }
    if (event.Dragging() && event.LeftIsDown() && dragging) {
        // The left edge follows the pointer and keeps the grab offset: if the frame was clicked 10
        // pixels in, the edge stays 10 pixels left of the pointer.
        owner->MoveSelectorTo(GetScreenPosition().x + event.GetX() - clickX);
        owner->DeleteKeyImages();
    }
}

void TranparentWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The drag stops when capture is taken away, so later motion does not move the selector.
    dragging = false;
}

// ---- The piano window ----

PianoDialog::PianoDialog(wxWindow* parent, MidiOutput& midiOutputs, bool shown)
    : wxDialog(parent, wxID_ANY, "Piano", wxDefaultPosition, wxSize(600, 300),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog"),
      outputs(midiOutputs) {
    // A tool window: minimised alone, not with the main window.
    WindowManagerRole::StandAlone(*this);
    SetBackgroundColour(WINDOW_BACKGROUND);
    // The height is fixed at 300; only the width changes, from 600 to 3137.
    SetSizeHints(wxSize(600, 300), wxSize(3137, 300));
    const wxBitmap keys = PianoPictures::Keyboard();
    keyboard = new Keyboard(this, keys);
    overview =
        new wxStaticBitmap(this, wxID_ANY, PianoPictures::Miniature(keys), wxPoint(0, OVERVIEW_Y));
    selector = new TranparentWindow(this);
    Bind(wxEVT_SIZE, &PianoDialog::OnSize, this);
    Bind(wxEVT_MOVE, &PianoDialog::OnMove, this);
    Bind(wxEVT_CLOSE_WINDOW, &PianoDialog::OnClose, this);
    CentreOnScreen();
    Arrange();
    // Shown and hidden again at once, a window could still come up once the
    // window system maps it: one built ahead is never shown.
    if (shown) Show();
}

PianoDialog::~PianoDialog() {
    // A capture still held by the selector is released before the dialog goes.
    if (selector && selector->HasCapture()) selector->ReleaseMouse();
}

bool PianoDialog::Show(bool show) {
    const bool changed = wxDialog::Show(show);
    if (selector) {
        selector->Show(show);
        // The selector is placed in screen coordinates, so it is placed again each time the dialog
        // is shown.
        if (show) Arrange();
    }
    return changed;
}

void PianoDialog::SendNote(int note) {
    if (note < 0 || note >= PianoKeys::NOTES) return;
    std::vector<unsigned char> message{NOTE_CHANNEL_10, static_cast<unsigned char>(note),
                                       NOTE_VELOCITY};
    outputs.Send(message);
}

void PianoDialog::ShowKey(int note) {
    if (note < 0 || note >= PianoKeys::NOTES) return;
    // Refreshes only when the key was not already marked.
    if (keyboard->pressed.insert(note).second) keyboard->Refresh(false);
}

void PianoDialog::DeleteKeyImages() {
    if (keyboard->pressed.empty()) return;
    keyboard->pressed.clear();
    keyboard->Refresh(false);
}

int PianoDialog::KeyboardX() const {
    return keyboard->GetPosition().x;
}

void PianoDialog::MoveSelectorTo(int screenX) {
    const wxRect mini = overview->GetScreenRect();
    const int width = selector->GetSize().x;
    // Clamped so the selector stays over the miniature. The keyboard then moves by the selector's
    // offset times SCALE, so a selector 20 pixels in puts the keyboard at x -20 × SCALE.
    const int x = std::max(mini.x, std::min(screenX, mini.GetRight() + 1 - width));
    selector->Move(x, mini.y);
    keyboard->Move(static_cast<int>(-(x - mini.x) * SCALE), 0);
}

void PianoDialog::Arrange() {
    const int width = GetSize().x;
    overview->Move((width - OVERVIEW_WIDTH) / 2, OVERVIEW_Y);
    // The selector width is the window width divided by SCALE, matching the share of the keyboard
    // the window shows.
    selector->SetSize(static_cast<int>(width / SCALE), SELECTOR_HEIGHT);
    const wxPoint mini = overview->GetScreenPosition();
    // Computed from the keyboard's current offset, so resizing or moving the dialog keeps the same
    // part of the keyboard in view.
    selector->Move(GetScreenPosition().x + (width - OVERVIEW_WIDTH) / 2 + 4 -
                       static_cast<int>(KeyboardX() / SCALE),
                   mini.y);
}

void PianoDialog::OnSize(wxSizeEvent& event) {
    Arrange();
    event.Skip();
}

void PianoDialog::OnMove(wxMoveEvent& event) {
    Arrange();
    event.Skip();
}

void PianoDialog::OnClose(wxCloseEvent&) {
    // Closing only hides the dialog, which is kept for showing again.
    Hide();
}
