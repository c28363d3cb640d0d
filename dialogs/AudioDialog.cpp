/*
 * Builds the Audio Devices window at fixed positions and keeps its controls and the audio layer in
 * step. Every rate or interface change goes through OnComboSelected, which writes both rate combos
 * into the layer and refills both device lists, with a note shown in place of a list that its rate
 * emptied. SelectControls puts the layer's interfaces, rates and device names back into the
 * controls and ends with that same refresh; the constructor, Cancel and the close box all reach
 * it. OK hands the selection to the layer and remembers the rates in force, which the close
 * handler puts back.
 */
#include "dialogs/AudioDialog.h"

#include "devices/AudioDevices.h"
#include "dialogs/DeviceDialogLook.h"
#include "dialogs/EmptyListNote.h"
#include "widgets/GButton.h"

#include <wx/combobox.h>

#include <algorithm>
#include <cstdlib>

// Offered in both rate combos in this order; RATE_44100 is an index into this array, so inserting
// a rate before 44100 moves it.
const char* const AudioDialog::RATES[] = {"8000",  "9600",  "11025", "12000", "16000", "22050",
                                          "24000", "32000", "44100", "48000", "88200", "96000"};

namespace {

// Compared with the interface combo's exact text to decide whether an ASIO button may show.
const char* const ASIO = "ASIO";
// Index of "44100" in RATES: 8000 is item 0, so 44100 is item 8.
const int RATE_44100 = 8;

wxComboBox* AddCombo(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                     const std::vector<std::string>& items) {
    // Read-only, so its value is one of its items or empty, never typed text.
    auto* combo =
        new wxComboBox(parent, id, wxEmptyString, position, size, 0, nullptr, wxCB_READONLY);
    for (const auto& item : items) combo->Append(wxString::FromUTF8(item));
    DeviceDialogLook::Colour(combo);
    return combo;
}

// Space between a caption and the box under it.
constexpr int CAPTION_GAP = 5;
// Wide enough for "JACK Audio Connection Kit" in the boxes' font.
constexpr int INTERFACE_BOX_WIDTH = 210;

std::vector<std::string> RateItems() {
    return std::vector<std::string>(std::begin(AudioDialog::RATES), std::end(AudioDialog::RATES));
}

// Selects the item of that text, if there is one.
void SelectText(wxComboBox& combo, const std::string& text) {
    // Exact, case-sensitive match; when nothing matches, the selection stays as it was, which lets
    // SelectControls preset a fallback item first.
    const int item = combo.FindString(wxString::FromUTF8(text), true);
    if (item != wxNOT_FOUND) combo.SetSelection(item);
}

int Number(const wxComboBox& combo) {
    // An empty value reads as 0.
    return std::atoi(combo.GetValue().utf8_str());
}

std::string Text(const wxComboBox& combo) {
    return combo.GetValue().utf8_string();
}

// The interface an interface box opens on: the stored one when listed, else the first.
std::string OpeningInterface(const wxComboBox& combo, const std::string& stored) {
    // Empty when the box lists no interface at all.
    if (combo.FindString(wxString::FromUTF8(stored), true) != wxNOT_FOUND) return stored;
    return combo.GetCount() > 0 ? combo.GetString(0).utf8_string() : std::string();
}

}  // namespace

void AudioDialog::FitInterfaceRow() {
    // GTK's combo boxes are taller and wider in their padding than the
    // window's places allow: in the window's own font the interface names
    // ("JACK Audio Connection Kit") would be cut and the boxes would touch
    // the captions above them. The combos take a smaller font, the interface
    // boxes a little more width, and the interface row starts under the
    // captions.
    for (wxComboBox* combo : {inputApi, outputApi, inputRate, outputRate})
        combo->SetFont(combo->GetFont().Smaller());
    // 5 is the captions' y in the constructor; with text 17 high, the boxes go no higher than 5 +
    // 17 + 5 = 27, below their drawn 20.
    const int captionBottom = 5 + GetTextExtent("Audio Input").y;
    for (wxComboBox* api : {inputApi, outputApi}) {
        const wxPoint at = api->GetPosition();
        // max only ever moves a box down; its x and height are kept.
        api->SetSize(at.x, std::max(at.y, captionBottom + CAPTION_GAP), INTERFACE_BOX_WIDTH,
                     api->GetSize().y);
    }
}

AudioDialog::AudioDialog(AudioDevices& audio) : layer(audio) {
    using namespace DeviceDialogLook;
    CreateWindow(*this, "Audio Devices", wxSize(460, 290));
    AddLabel(this, "Audio Input", wxPoint(20, 5));
    AddLabel(this, "Audio Output", wxPoint(250, 5));
    inputApi =
        AddCombo(this, ID_INPUT_API, wxPoint(10, 20), wxSize(200, 20), layer.GetInputApiNames());
    outputApi =
        AddCombo(this, ID_OUTPUT_API, wxPoint(240, 20), wxSize(200, 20), layer.GetOutputApiNames());
    inputRate = AddCombo(this, ID_INPUT_RATE, wxPoint(10, 60), wxSize(100, 20), RateItems());
    outputRate = AddCombo(this, ID_OUTPUT_RATE, wxPoint(240, 60), wxSize(100, 20), RateItems());
    // Must follow the creation of all four combos, since it changes their fonts and sizes.
    FitInterfaceRow();
    asioInput = AddButton(this, ID_ASIO_INPUT, "ASIO", wxPoint(140, 60));
    asioOutput = AddButton(this, ID_ASIO_OUTPUT, "ASIO", wxPoint(370, 60));
    asioInput->Hide();
    asioOutput->Hide();
    inputList = AddList(this, ID_INPUT_LIST, wxPoint(10, 100), wxSize(200, 120));
    outputList = AddList(this, ID_OUTPUT_LIST, wxPoint(240, 100), wxSize(200, 120));
    // Each note copies its list's place and size when it is made, so it must come after the list.
    inputNote = new EmptyListNote(*inputList);
    outputNote = new EmptyListNote(*outputList);
    AddButton(this, ID_OK, "OK", wxPoint(298, 230));
    AddButton(this, ID_CANCEL, "Cancel", wxPoint(370, 230));

    Bind(wxEVT_GBUTTON, &AudioDialog::OnOk, this, ID_OK);
    Bind(wxEVT_GBUTTON, &AudioDialog::OnCancel, this, ID_CANCEL);
    Bind(wxEVT_GBUTTON, &AudioDialog::OnAsioInput, this, ID_ASIO_INPUT);
    Bind(wxEVT_GBUTTON, &AudioDialog::OnAsioOutput, this, ID_ASIO_OUTPUT);
    // One handler serves all four combos: any of them refreshes both sides.
    for (int id : {ID_INPUT_API, ID_INPUT_RATE, ID_OUTPUT_API, ID_OUTPUT_RATE})
        Bind(wxEVT_COMBOBOX, &AudioDialog::OnCombo, this, id);
    Bind(wxEVT_LISTBOX, &AudioDialog::OnListSelected, this, ID_INPUT_LIST);
    Bind(wxEVT_LISTBOX, &AudioDialog::OnListSelected, this, ID_OUTPUT_LIST);
    Bind(wxEVT_CLOSE_WINDOW, &AudioDialog::OnClose, this);

    // No rate stored yet: the window starts at the rates its interfaces run
    // at (a JACK server's), which list their devices; 44100 where they tell none.
    layer.StartAtInterfaceRates(OpeningInterface(*inputApi, layer.inputApi),
                                OpeningInterface(*outputApi, layer.outputApi));
    // Must follow StartAtInterfaceRates, whose rates it shows.
    SelectControls(RATE_44100);
    // What Cancel goes back to: the rates the window has just put in force,
    // which are always rates it lists (a rate of 0, no data yet, shows and
    // becomes 44100).
    RememberRates();
}

void AudioDialog::RememberRates() {
    // Cancel and the close box put these back.
    restoreInputRate = layer.inputSampleRate;
    restoreOutputRate = AudioDevices::outputSampleRate;
}

void AudioDialog::SelectControls(int firstItem) {
    // The fallback for a layer rate that is not listed; SelectText below replaces it only on an
    // exact match.
    inputRate->SetSelection(firstItem);
    outputRate->SetSelection(firstItem);
    SelectText(*inputRate, std::to_string(layer.inputSampleRate));
    SelectText(*outputRate, std::to_string(AudioDevices::outputSampleRate));
    // An interface box falls back to its first entry when the stored interface is not listed.
    if (inputApi->GetCount() > 0) inputApi->SetSelection(0);
    if (outputApi->GetCount() > 0) outputApi->SetSelection(0);
    SelectText(*inputApi, layer.inputApi);
    SelectText(*outputApi, layer.outputApi);
    // Writes the shown rates into the layer and refills the lists without selection, so the stored
    // device names can be selected only after it.
    OnComboSelected();
    DeviceDialogLook::Select(*inputList, layer.inputNames);
    DeviceDialogLook::Select(*outputList, layer.outputNames);

    const auto inputs = DeviceDialogLook::SelectedNames(*inputList);
    // The last selected name is the one the ASIO button opens a control panel for; the button
    // shows only for exactly one selection.
    if (Text(*inputApi) == ASIO && !inputs.empty()) chosenAsioInput = inputs.back();
    asioInput->Show(inputs.size() == 1 && Text(*inputApi) == ASIO);
    const auto outputs = DeviceDialogLook::SelectedNames(*outputList);
    if (Text(*outputApi) == ASIO && !outputs.empty()) chosenAsioOutput = outputs.back();
    asioOutput->Show(outputs.size() == 1 && Text(*outputApi) == ASIO);
}

void AudioDialog::UpdateControls() {
    // Here a layer rate that is not listed shows item 0, 8000, which OnComboSelected then writes
    // into the layer.
    SelectControls(0);
}

void AudioDialog::OnComboSelected() {
    // The rates go into the layer before the lists are fetched, so that the lists are of devices
    // at these rates.
    layer.inputSampleRate = Number(*inputRate);
    AudioDevices::outputSampleRate = Number(*outputRate);
    DeviceDialogLook::Fill(*inputList, layer.GetInputDeviceNames(Text(*inputApi)));
    DeviceDialogLook::Fill(*outputList, layer.GetOutputDeviceNames(Text(*outputApi)));
    inputNote->Say(WhyEmpty(*inputList, Text(*inputApi), layer.inputSampleRate, true));
    outputNote->Say(WhyEmpty(*outputList, Text(*outputApi), AudioDevices::outputSampleRate, false));
    // The output list has just been refilled without selection, so no output device stays chosen;
    // the input choice is kept and decides the input button below.
    chosenAsioOutput.clear();
    UpdateAsioInputButton();
    Refresh();
}

std::string AudioDialog::WhyEmpty(const wxListBox& list, const std::string& api, int rate,
                                  bool input) const {
    // No note when the list has items, no interface is chosen, or the interface has no devices at
    // any rate, since then the rate is not the reason.
    if (list.GetCount() > 0 || api.empty() || !layer.HasDevices(api, input)) return {};
    const int runs = layer.InterfaceSampleRate(api, input);
    // Example: rate 48000 on an interface running at 44100 gives both sentences; a run rate of 0
    // or less gives only the first.
    if (runs == rate) return {};
    std::string why = "No device of this interface runs at " + std::to_string(rate) + " Hz.";
    if (runs > 0) why += "\nIt runs at " + std::to_string(runs) + " Hz.";
    return why;
}

void AudioDialog::UpdateAsioInputButton() {
    asioInput->Show(Text(*inputApi) == ASIO && !chosenAsioInput.empty());
}

void AudioDialog::OnCombo(wxCommandEvent&) {
    OnComboSelected();
}

void AudioDialog::OnListSelected(wxCommandEvent& event) {
    const bool input = event.GetId() == ID_INPUT_LIST;
    // Selections outside ASIO need no bookkeeping.
    if (Text(input ? *inputApi : *outputApi) != ASIO) return;
    wxListBox& list = input ? *inputList : *outputList;
    const int item = list.FindString(event.GetString(), true);
    // The list toggles the clicked item, so its state after the click tells whether it was chosen
    // or dropped.
    const bool selected = item != wxNOT_FOUND && list.IsSelected(item);
    std::string& chosen = input ? chosenAsioInput : chosenAsioOutput;
    chosen = selected ? event.GetString().utf8_string() : std::string();
    (input ? asioInput : asioOutput)->Show(selected);
}

void AudioDialog::OnOk(GButtonEvent&) {
    // Streams stop and close before the interfaces change, and open again only once both sides are
    // set.
    layer.StopStreams();
    layer.CloseStreams();
    layer.LoadInputApi(Text(*inputApi));
    layer.SetInputs(DeviceDialogLook::SelectedNames(*inputList));
    layer.LoadOutputApi(Text(*outputApi));
    layer.SetOutputs(DeviceDialogLook::SelectedNames(*outputList));
    layer.StartStreams();
    // From now on Cancel and the close box return to these rates.
    RememberRates();
    Hide();
}

void AudioDialog::OnCancel(GButtonEvent&) {
    // Reaches OnClose through the bound close event.
    Close();
}

void AudioDialog::OnAsioInput(GButtonEvent&) {
    layer.ShowAsioControlPanel(chosenAsioInput);
}

void AudioDialog::OnAsioOutput(GButtonEvent&) {
    layer.ShowAsioControlPanel(chosenAsioOutput);
}

void AudioDialog::OnClose(wxCloseEvent&) {
    layer.inputSampleRate = restoreInputRate;
    AudioDevices::outputSampleRate = restoreOutputRate;
    // Shows the restored rates and, through OnComboSelected, writes them back into the layer and
    // lists the devices again.
    UpdateControls();
    // The event is neither skipped nor followed by Destroy, so the dialog is only hidden and is
    // shown again later.
    Hide();
}
