/*
 * Shows the game devices of a JoystickDevices layer in one list box, with the open ones selected.
 * The constructor and every close refill the list from the layer. OK passes the selected names to
 * SetDevices and hides, so unconfirmed choices never reach the layer.
 */
#include "dialogs/JoystickDialog.h"

#include "devices/JoystickDevices.h"
#include "dialogs/DeviceDialogLook.h"
#include "widgets/GButton.h"

JoystickDialog::JoystickDialog(JoystickDevices& gameDevices) : layer(gameDevices) {
    using namespace DeviceDialogLook;
    CreateWindow(*this, "Game Devices", wxSize(230, 210));
    list = AddList(this, wxID_ANY, wxPoint(10, 20), wxSize(200, 120));
    AddButton(this, ID_OK, "OK", wxPoint(68, 150));
    AddButton(this, ID_CANCEL, "Cancel", wxPoint(140, 150));
    Bind(wxEVT_GBUTTON, &JoystickDialog::OnOk, this, ID_OK);
    Bind(wxEVT_GBUTTON, &JoystickDialog::OnCancel, this, ID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &JoystickDialog::OnClose, this);
    UpdateList();
}

void JoystickDialog::UpdateList() {
    DeviceDialogLook::Fill(*list, layer.GetDeviceNames());
    DeviceDialogLook::Select(*list, layer.GetOpenNames());
}

void JoystickDialog::OnOk(GButtonEvent&) {
    layer.SetDevices(DeviceDialogLook::SelectedNames(*list));
    Hide();
}

void JoystickDialog::OnCancel(GButtonEvent&) {
    // Close raises wxEVT_CLOSE_WINDOW, so Cancel ends in OnClose, and the refill there throws away
    // the unconfirmed selection.
    Close();
}

void JoystickDialog::OnClose(wxCloseEvent&) {
    // Never destroyed by closing: only hidden until it is shown again.
    UpdateList();
    Hide();
}
