#pragma once
// "Drum Setup Wizard": the first audio set-up in four pages, forward only:
// the audio host interface, the input devices (opened at once), a first
// Trigger track, done. Built once; a later opening shows the page where it
// was left. Whoever opens it runs it modally (ShowModal) the first time.

#include <wx/dialog.h>

#include <array>

class GButtonEvent;
class TrackStore;
class wxListBox;
class wxPanel;
class wxRadioButton;

class WizardDlg : public wxDialog {
public:
    enum {
        ID_API_NEXT = 208,
        ID_MME = 209,
        ID_DIRECT_SOUND = 210,
        ID_ASIO = 211,
        ID_DEVICES_NEXT = 212,
        ID_ADD_TRACK = 213,
        ID_CLOSE = 214,
        ID_FINISH = 215
    };
    static constexpr int PAGE_COUNT = 4;

    // tracks: the live store; its audio layer is the one the wizard sets up.
    WizardDlg(wxWindow* mainPanel, TrackStore& tracks);

    // The page shown, 1 to 4.
    int CurrentPage() const { return page; }
    wxRadioButton* ApiButton(int index) const { return apiButtons[index]; }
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
    std::array<wxPanel*, PAGE_COUNT> pages{};
    std::array<wxRadioButton*, 3> apiButtons{};
    wxListBox* deviceList = nullptr;
    int page = 1;
};
