#pragma once
// "Drum Setup Wizard": the first audio set-up in four pages, forward only:
// the audio host interface, the input devices (opened at once), a first
// Trigger track, done. Built once; a later opening shows the page where it
// was left. Whoever opens it runs it modally the first time (through the
// modal service, so that tests can work it without a modal loop).

#include <wx/dialog.h>

#include <array>
#include <string>
#include <vector>

class AudioDevices;
class GButtonEvent;
class TrackStore;
class wxListBox;
class wxPanel;
class wxRadioButton;

class WizardDlg : public wxDialog {
public:
    enum {
        ID_API_NEXT = 208,
        ID_FIRST_API = 209,  // to 211: the first three host interfaces
        ID_LAST_API = 211,
        ID_DEVICES_NEXT = 212,
        ID_ADD_TRACK = 213,
        ID_CLOSE = 214,
        ID_FINISH = 215
    };
    static constexpr int PAGE_COUNT = 4;

    // tracks: the live store, which gets the first track; audio: the audio
    // layer the wizard sets up.
    WizardDlg(wxWindow* mainPanel, TrackStore& tracks, AudioDevices& audio);

    // The page shown, 1 to 4.
    int CurrentPage() const { return page; }
    // Page 1's choices, one per host interface of the audio layer, in its order.
    int ApiButtonCount() const { return static_cast<int>(apiButtons.size()); }
    wxRadioButton* ApiButton(int index) const { return apiButtons.at(static_cast<size_t>(index)); }
    wxListBox* DeviceList() const { return deviceList; }

private:
    void CreatePages();
    void ShowPage(int number);
    void OnApiNextButton(GButtonEvent& event);
    void OnDevicesNextButton(GButtonEvent& event);
    void OnAddTrackButton(GButtonEvent& event);
    void OnCloseButton(GButtonEvent& event);
    void OnFinishButton(GButtonEvent& event);

    TrackStore& trackStore;
    AudioDevices& audioDevices;
    std::array<wxPanel*, PAGE_COUNT> pages{};
    std::vector<wxRadioButton*> apiButtons;
    std::vector<std::string> apiNames;  // the interface of each button
    wxListBox* deviceList = nullptr;
    int page = 1;
};
