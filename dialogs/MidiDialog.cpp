/*
 * Shows the MIDI input and output ports of a MidiDevices layer in two list boxes, selecting the
 * ports named in the layer's inputNames and outputNames. UpdateLists runs at construction and on
 * every close, so Cancel, which goes through Close, drops unconfirmed choices. OK hands both
 * selections to the layer and hides the dialog.
 */
#include "dialogs/MidiDialog.h"

#include "devices/MidiDevices.h"
#include "dialogs/DeviceDialogLook.h"
#include "widgets/GButton.h"

#include <wx/stattext.h>

MidiDialog::MidiDialog(MidiDevices& midi) : layer(midi) {
    using namespace DeviceDialogLook;
    CreateWindow(*this, "Midi Devices", wxSize(435, 210));
    AddLabel(this, "Midi Input", wxPoint(20, 5));
    AddLabel(this, "Midi Output", wxPoint(230, 5));
    inputs = AddList(this, wxID_ANY, wxPoint(10, 20), wxSize(200, 120));
    outputs = AddList(this, wxID_ANY, wxPoint(220, 20), wxSize(200, 120));
    AddButton(this, ID_OK, "OK", wxPoint(278, 150));
    AddButton(this, ID_CANCEL, "Cancel", wxPoint(350, 150));
    // Beside the buttons, under the input list.
    serverNote = new wxStaticText(this, wxID_ANY, MidiDevices::NO_ANSWER, wxPoint(10, 146));
    serverNote->SetForegroundColour(wxColour(200, 200, 200));
    serverNote->SetFont(serverNote->GetFont().Smaller());
    serverNote->Wrap(260);
    // Stays hidden until UpdateLists finds that the layer has not listed its ports.
    serverNote->Hide();
    Bind(wxEVT_GBUTTON, &MidiDialog::OnOk, this, ID_OK);
    Bind(wxEVT_GBUTTON, &MidiDialog::OnCancel, this, ID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &MidiDialog::OnClose, this);
    UpdateLists();
}

void MidiDialog::UpdateLists() {
    DeviceDialogLook::Fill(*inputs, layer.GetInputDeviceNames());
    DeviceDialogLook::Fill(*outputs, layer.GetOutputDeviceNames());
    DeviceDialogLook::Select(*inputs, layer.inputNames);
    DeviceDialogLook::Select(*outputs, layer.outputNames);
    // Set again on every refill, so the note goes away once the ports are listed.
    serverNote->Show(!layer.PortsListed());
}

void MidiDialog::OnOk(GButtonEvent&) {
    // Inputs are stopped before the new set is given and started again after it; outputs are only
    // replaced.
    layer.StopInputs();
    layer.SetInputs(DeviceDialogLook::SelectedNames(*inputs));
    layer.StartInputs();
    layer.SetOutputs(DeviceDialogLook::SelectedNames(*outputs));
    Hide();
}

void MidiDialog::OnCancel(GButtonEvent&) {
    Close();
}

void MidiDialog::OnClose(wxCloseEvent&) {
    UpdateLists();
    Hide();
}
