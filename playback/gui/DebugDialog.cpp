/*
 * Builds the sample-bank test dialog from a table of controls and sends every button through one
 * handler. The handler picks the wave or MP3 file by the button's id and reads its number from the
 * field on the same row. Typed numbers are checked before the player sees them; a refused number
 * shows a message and does nothing else.
 */
#include "playback/gui/DebugDialog.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "playback/SamplePlayer.h"
#include "storage/Conversions.h"
#include "widgets/ModalService.h"
#include "widgets/WindowManagerRole.h"

namespace {

struct Control {
    int id;
    const char* label;  // null: a text field
    int y;
};
// Each button shares its y with the field beside it; a label makes a button at x 10, a null label
// a text field at x 150. The Stop and Unload rows have no field.
const Control CONTROLS[] = {
    {DebugDialog::ID_LOAD_WAV, "Load Wav To Memory", 10},
    {DebugDialog::ID_WAV_FRAMES, nullptr, 10},
    {DebugDialog::ID_PLAY_WAV, "Play Wav", 40},
    {DebugDialog::ID_WAV_POSITION, nullptr, 40},
    {DebugDialog::ID_STOP_WAV, "Stop Wav", 70},
    {DebugDialog::ID_UNLOAD_WAV, "Unload Wav", 100},
    {DebugDialog::ID_LOAD_MP3, "Load Mp3 To Memory", 160},
    {DebugDialog::ID_MP3_FRAMES, nullptr, 160},
    {DebugDialog::ID_PLAY_MP3, "Play Mp3", 190},
    {DebugDialog::ID_MP3_POSITION, nullptr, 190},
    {DebugDialog::ID_STOP_MP3, "Stop Mp3", 220},
    {DebugDialog::ID_UNLOAD_MP3, "Unload Mp3", 250},
};

// Rows are 30 pixels apart: buttons a little lower than that stay apart.
constexpr int BUTTON_HEIGHT = 28;

void Refuse(const wxString& text) {
    ModalService::ShowMessageBox(text, "Message", wxOK | wxICON_INFORMATION | wxCENTRE, nullptr);
}

}  // namespace

DebugDialog::DebugDialog(SamplePlayer& samplePlayer, const wxString& executablePath)
    : wxDialog(nullptr, wxID_ANY, "Debug", wxDefaultPosition, wxSize(400, 700),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER),
      player(samplePlayer) {
    // A window of its own: not above the other windows' boxes and dialogs.
    WindowManagerRole::StandAlone(*this);
    CentreOnScreen();
    // The controls stand at fixed places 30 pixels apart; the small font lets
    // every button keep its label clear of the field beside it.
    SetFont(wxSMALL_FONT->Bold().Smaller());
    for (const Control& c : CONTROLS) {
        if (c.label != nullptr)
            new wxButton(this, c.id, c.label, wxPoint(10, c.y), wxSize(-1, BUTTON_HEIGHT));
        else
            new wxTextCtrl(this, c.id, "", wxPoint(150, c.y));
    }
    new wxStaticText(this, wxID_ANY, executablePath, wxPoint(10, 280));
    Bind(wxEVT_BUTTON, &DebugDialog::OnButton, this);
    // Closing only hides the dialog, so its controls and the numbers typed into them stay for the
    // next time it is shown.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
}

bool DebugDialog::FramesFrom(int field, int& frames) {
    // The field is found by id among the dialog's children. The cast holds because every field id
    // in the table makes a wxTextCtrl.
    frames = ConvToInt(static_cast<wxTextCtrl*>(FindWindow(field))->GetValue());
    if (frames >= -1) return true;
    Refuse("Frames to hold in memory must be -1 (the whole file) or 0 or more.");
    return false;
}

bool DebugDialog::PositionFrom(int field, int& position) {
    position = ConvToInt(static_cast<wxTextCtrl*>(FindWindow(field))->GetValue());
    if (position >= 0) return true;
    Refuse("The start position must be 0 or more.");
    return false;
}

void DebugDialog::OnButton(wxCommandEvent& event) {
    const int id = event.GetId();
    // Only the four wave ids are listed here; any other id counts as MP3, and the switch's default
    // catches ids that belong to neither row.
    const bool wave =
        id == ID_LOAD_WAV || id == ID_PLAY_WAV || id == ID_STOP_WAV || id == ID_UNLOAD_WAV;
    const std::string file = wave ? WAV_FILE : MP3_FILE;
    int value = 0;
    switch (id) {
        case ID_LOAD_WAV:
        case ID_LOAD_MP3:
            // -1 reaches the player as "the whole file" and 0 or more as a frame count; -2 or less
            // is refused with a message and nothing is loaded.
            if (FramesFrom(wave ? ID_WAV_FRAMES : ID_MP3_FRAMES, value)) player.Load(file, value);
            break;
        case ID_PLAY_WAV:
        case ID_PLAY_MP3:
            if (PositionFrom(wave ? ID_WAV_POSITION : ID_MP3_POSITION, value))
                player.Play(file, value, true);
            break;
        case ID_STOP_WAV:
        case ID_STOP_MP3:
            player.Stop(file);
            break;
        case ID_UNLOAD_WAV:
        case ID_UNLOAD_MP3:
            player.Unload(file);
            break;
        default:
            // Ids outside the table go on to the other handlers.
            event.Skip();
    }
}
