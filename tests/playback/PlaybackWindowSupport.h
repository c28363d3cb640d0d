#pragma once
// What the playback window tests share: letting the GUI thread run its timers
// for a while, clicking a button by id, and saving a window's picture.

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <string>

// Runs the GUI thread's events and timers for `ms` milliseconds, or until
// `done` holds.
inline void RunEvents(int ms, const std::function<bool()>& done = nullptr) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end && !(done && done())) {
        wxYield();
        wxMilliSleep(1);
    }
}

// Presses the button `id` of `window` as a click would.
inline void Press(wxWindow* window, int id) {
    wxWindow* button = window->FindWindow(id);
    if (button == nullptr) return;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// The window's client area as the screen shows it, saved as PNG.
inline bool SaveShot(wxWindow* window, const std::string& path) {
    window->Raise();
    window->Refresh();
    window->Update();
    RunEvents(200);
    const wxRect area(window->GetScreenPosition(), window->GetClientSize());
    wxBitmap shot(area.GetSize(), 24);
    {
        wxMemoryDC dc(shot);
        wxScreenDC screen;
        dc.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    return shot.SaveFile(path, wxBITMAP_TYPE_PNG);
}
