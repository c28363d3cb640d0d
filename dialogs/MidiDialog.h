#pragma once
// "Midi Devices": the MIDI input and output ports, the open ones selected;
// OK opens the selection, Cancel and the close box put the lists back.

#include <wx/dialog.h>

class MidiDevices;
class wxListBox;
class wxStaticText;
class GButtonEvent;

class MidiDialog : public wxDialog {
public:
    explicit MidiDialog(MidiDevices& layer);

    // Lists the ports again and selects the open ones.
    void UpdateLists();
    wxListBox* InputList() const { return inputs; }
    wxListBox* OutputList() const { return outputs; }

private:
    void OnOk(GButtonEvent& event);
    void OnCancel(GButtonEvent& event);
    void OnClose(wxCloseEvent& event);

    MidiDevices& layer;
    wxListBox* inputs = nullptr;
    wxListBox* outputs = nullptr;
    // Says why the lists are empty while the sound server does not answer.
    wxStaticText* serverNote = nullptr;
};
