#pragma once
// "Audio Devices": host interface, sample rate and devices for the inputs
// (left) and the outputs (right). A rate change takes effect in the audio
// layer at once and the device lists are probed again at the new rates; OK
// closes every stream and opens the selection. Cancel and the close box put
// back the rates in force after the last OK (or the first showing) and the
// controls that show them; the streams are not touched.

#include <wx/dialog.h>

#include <string>
#include <vector>

class AudioDevices;
class EmptyListNote;
class GButton;
class GButtonEvent;
class wxComboBox;
class wxListBox;

class AudioDialog : public wxDialog {
public:
    enum {
        ID_ASIO_INPUT = 207,
        ID_ASIO_OUTPUT = 211,
        ID_INPUT_API = 205,
        ID_INPUT_RATE = 206,
        ID_INPUT_LIST = 208,
        ID_OUTPUT_API = 209,
        ID_OUTPUT_RATE = 210,
        ID_OUTPUT_LIST = 212
    };
    static const char* const RATES[];

    explicit AudioDialog(AudioDevices& layer);

    // The controls from the layer's interfaces, rates and open devices.
    void UpdateControls();
    // Applies the rate combos to the layer and lists the devices of the
    // chosen interfaces again, without selection.
    void OnComboSelected();

    wxComboBox* InputApi() const { return inputApi; }
    wxComboBox* OutputApi() const { return outputApi; }
    wxComboBox* InputRate() const { return inputRate; }
    wxComboBox* OutputRate() const { return outputRate; }
    wxListBox* InputList() const { return inputList; }
    wxListBox* OutputList() const { return outputList; }
    GButton* AsioInputButton() const { return asioInput; }

private:
    // Fits the interface and rate boxes into their places (see there).
    void FitInterfaceRow();
    // firstItem: the item each rate combo shows when the layer's rate is not listed.
    void SelectControls(int firstItem);
    void UpdateAsioInputButton();
    // Why the list of interface `api`'s devices is empty at `rate`, when the
    // rate is why; empty otherwise.
    std::string WhyEmpty(const wxListBox& list, const std::string& api, int rate, bool input) const;
    void OnCombo(wxCommandEvent& event);
    void OnListSelected(wxCommandEvent& event);
    void OnOk(GButtonEvent& event);
    void OnCancel(GButtonEvent& event);
    void OnAsioInput(GButtonEvent& event);
    void OnAsioOutput(GButtonEvent& event);
    void OnClose(wxCloseEvent& event);
    void RememberRates();

    AudioDevices& layer;
    wxComboBox* inputApi = nullptr;
    wxComboBox* outputApi = nullptr;
    wxComboBox* inputRate = nullptr;
    wxComboBox* outputRate = nullptr;
    wxListBox* inputList = nullptr;
    wxListBox* outputList = nullptr;
    EmptyListNote* inputNote = nullptr;
    EmptyListNote* outputNote = nullptr;
    GButton* asioInput = nullptr;
    GButton* asioOutput = nullptr;
    std::string chosenAsioInput;
    std::string chosenAsioOutput;
    int restoreInputRate = 0;
    int restoreOutputRate = 0;
};
