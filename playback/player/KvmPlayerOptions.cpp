#include "playback/player/KvmPlayerOptions.h"

#include <algorithm>
#include <cmath>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "playback/player/GLCanvas.h"

namespace {
constexpr int LABEL_X = 225;
constexpr int SLIDER_X = 265;
// Room kept between the buttons and the window's right and bottom edges.
constexpr int EDGE = 10;
}  // namespace

KvmPlayerOptions::KvmPlayerOptions(wxWindow* player, GLCanvas& playerCanvas)
    : wxDialog(player, wxID_ANY, "Player Options", wxDefaultPosition, wxSize(400, 600),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER),
      canvas(playerCanvas) {
    new wxStaticText(this, wxID_ANY, "Speed", wxPoint(LABEL_X, 15));
    speedSlider = new wxSlider(this, SPEED_ID, 80, 25, 150, wxPoint(SLIDER_X, 10));
    new wxStaticText(this, wxID_ANY, "Latency", wxPoint(LABEL_X, 45));
    latencySlider = new wxSlider(this, LATENCY_ID, 0, -100, 100, wxPoint(SLIDER_X, 40));
    lineSmoothingBox = new wxCheckBox(this, SMOOTHING_ID, "Line Smoothing", wxPoint(LABEL_X, 75));
    new wxButton(this, OK_ID, "Ok", wxPoint(200, 550));
    new wxButton(this, CANCEL_ID, "Cancel", wxPoint(300, 550));

    speedSlider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        canvas.speed = static_cast<float>(speedSlider->GetValue()) / SPEED_SCALE;
    });
    latencySlider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        canvas.latency = static_cast<float>(latencySlider->GetValue());
    });
    lineSmoothingBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        canvas.lineSmoothing = lineSmoothingBox->GetValue();
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TakeBackup();
            Hide();
        },
        OK_ID);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, CANCEL_ID);
    Bind(wxEVT_CLOSE_WINDOW, &KvmPlayerOptions::OnClose, this);
    // The window manager's frame is known for certain only once the window
    // is on the screen.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) KeepButtonsWhole();
    });
    KeepButtonsWhole();

    TakeBackup();
    ShowValues();
}

void KvmPlayerOptions::KeepButtonsWhole() {
    // The window is 400 x 600 with its frame: on a desktop the window
    // manager's title bar and borders come off that, and the buttons at its
    // foot were cut in half. The client area grows to hold them, and cannot
    // be made smaller than that.
    const wxRect buttons = FindWindow(OK_ID)->GetRect().Union(FindWindow(CANCEL_ID)->GetRect());
    const wxSize room(buttons.GetRight() + 1 + EDGE, buttons.GetBottom() + 1 + EDGE);
    SetMinClientSize(room);
    const wxSize client = GetClientSize();
    if (client.x < room.x || client.y < room.y)
        SetClientSize(std::max(client.x, room.x), std::max(client.y, room.y));
}

void KvmPlayerOptions::TakeBackup() {
    backupSpeed = canvas.speed;
    backupLatency = static_cast<int>(canvas.latency);
    backupLineSmoothing = canvas.lineSmoothing;
}

void KvmPlayerOptions::ShowValues() {
    speedSlider->SetValue(static_cast<int>(std::lround(canvas.speed * SPEED_SCALE)));
    latencySlider->SetValue(static_cast<int>(canvas.latency));
    lineSmoothingBox->SetValue(canvas.lineSmoothing);
}

void KvmPlayerOptions::RestoreValues() {
    canvas.speed = backupSpeed;
    canvas.latency = static_cast<float>(backupLatency);
    canvas.lineSmoothing = backupLineSmoothing;
    ShowValues();
}

void KvmPlayerOptions::OnClose(wxCloseEvent&) {
    RestoreValues();
    Hide();
}
