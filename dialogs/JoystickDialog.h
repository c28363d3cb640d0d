#pragma once
// "Game Devices": the present game devices, the open ones selected; OK opens
// the selection, Cancel and the close box put the list back as it was.

#include <wx/dialog.h>

class JoystickDevices;
class wxListBox;
class GButtonEvent;

class JoystickDialog : public wxDialog {
public:
    explicit JoystickDialog(JoystickDevices& layer);

    // Lists the present devices again and selects the open ones.
    void UpdateList();
    wxListBox* List() const { return list; }

private:
    void OnOk(GButtonEvent& event);
    void OnCancel(GButtonEvent& event);
    void OnClose(wxCloseEvent& event);

    JoystickDevices& layer;
    wxListBox* list = nullptr;
};
