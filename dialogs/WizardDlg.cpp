/*
 * Runs a four-page set-up as four panels stacked at the same spot, with ShowPage keeping exactly
 * one of them visible by its 1-based number. Each page's button acts on the shared AudioDevices or
 * TrackStore and then moves forward. Page 1 loads the chosen host interface and fills page 2's
 * device list. Page 2 reopens the streams on the selected inputs, and page 3 adds a Trigger track.
 * `apiButtons` and `apiNames` are parallel, with the same index linking a radio button to the
 * interface it names.
 */
#include "dialogs/WizardDlg.h"

#include "devices/AudioDevices.h"
#include "dialogs/DeviceDialogLook.h"
#include "engine/TrackStore.h"
#include "widgets/GButton.h"
#include "widgets/ModalService.h"

#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>

#include <algorithm>
#include <functional>

namespace {

const wxColour PAGE_BACKGROUND(100, 100, 100);
const wxColour INK(220, 220, 220);
const wxColour METAL(200, 170, 60);
const wxSize ILLUSTRATION(200, 200);

// Page 1's choices: one radio button per host interface, below each other
// beside a narrower picture, so that "JACK Audio Connection Kit" shows whole.
const wxSize FIRST_ILLUSTRATION(170, 200);
const wxPoint FIRST_API_CHOICE(190, 50);
// Choice i sits at y = 50 + 25i; for example, the third choice (i = 2) is at y 100.
const int API_CHOICE_STEP = 25;

// The picture is cleared to the page colour, so it blends with the panel, and text is drawn in INK
// at 11 pt bold. Selecting wxNullBitmap detaches the bitmap from the DC before it is returned.
wxBitmap Illustration(const std::function<void(wxDC&)>& draw, const wxSize& size) {
    wxBitmap picture(size.x, size.y);
    wxMemoryDC dc(picture);
    dc.SetBackground(wxBrush(PAGE_BACKGROUND));
    dc.Clear();
    dc.SetTextForeground(INK);
    dc.SetFont(wxFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).Bold()));
    draw(dc);
    dc.SelectObject(wxNullBitmap);
    return picture;
}

// Each line is drawn at x 10 and 20 pixels below the one before; page 1's lines land at y 40, 60
// and 80.
void Lines(wxDC& dc, std::initializer_list<const char*> lines, int y) {
    for (const char* line : lines) {
        dc.DrawText(line, 10, y);
        y += 20;
    }
}

// Page 1: a request to choose the sound card's audio driver.
void DrawChooseDriver(wxDC& dc) {
    Lines(dc, {"Choose the audio", "driver of your", "sound card"}, 40);
}

// Page 2: a sound card, above where the device list sits.
void DrawSoundCard(wxDC& dc) {
    dc.SetPen(wxPen(INK, 2));
    dc.SetBrush(wxBrush(wxColour(30, 90, 40)));
    dc.DrawRectangle(10, 20, 125, 60);
    dc.SetBrush(wxBrush(METAL));
    // Nine contacts are drawn along the bottom edge, at x 18, 30, ... 114; the next one, at 126,
    // fails the test.
    for (int x = 18; x < 125; x += 12) dc.DrawRectangle(x, 80, 8, 12);
    dc.SetBrush(wxBrush(wxColour(40, 40, 40)));
    dc.DrawRectangle(30, 32, 45, 32);
    // Three round sockets sit on the card's right edge, at y 30, 50 and 70.
    for (int y : {30, 50, 70}) dc.DrawCircle(120, y, 6);
}

// Page 3: the words over a snare drum.
void DrawNewDrum(wxDC& dc) {
    Lines(dc, {"Create a new", "DrumTrack"}, 10);
    dc.SetPen(wxPen(INK, 2));
    dc.SetBrush(wxBrush(wxColour(180, 30, 30)));
    dc.DrawRectangle(40, 110, 120, 50);
    dc.SetBrush(wxBrush(wxColour(235, 235, 225)));
    dc.DrawEllipse(40, 95, 120, 30);
    dc.DrawEllipse(40, 145, 120, 30);
}

// Page 4: a cymbal being struck.
void DrawCymbal(wxDC& dc) {
    dc.SetPen(wxPen(INK, 2));
    dc.DrawLine(100, 110, 100, 195);
    dc.SetBrush(wxBrush(METAL));
    dc.DrawEllipse(30, 95, 140, 30);
    dc.SetPen(wxPen(wxColour(230, 200, 150), 5));
    dc.DrawLine(185, 40, 135, 100);
    dc.SetPen(wxPen(INK, 1));
    // The three short strike lines step up and to the left, 6 to 10 pixels apart.
    for (int i = 0; i < 3; ++i) dc.DrawLine(120 - i * 6, 85 - i * 10, 110 - i * 10, 75 - i * 12);
}

}  // namespace

WizardDlg::WizardDlg(wxWindow* mainPanel, TrackStore& tracks, AudioDevices& audio)
    : trackStore(tracks), audioDevices(audio) {
    DeviceDialogLook::CreateWindow(*this, mainPanel, "Drum Setup Wizard", wxSize(400, 300),
                                   wxCAPTION);
    CreatePages();
    Bind(wxEVT_GBUTTON, &WizardDlg::OnApiNextButton, this, ID_API_NEXT);
    Bind(wxEVT_GBUTTON, &WizardDlg::OnDevicesNextButton, this, ID_DEVICES_NEXT);
    Bind(wxEVT_GBUTTON, &WizardDlg::OnAddTrackButton, this, ID_ADD_TRACK);
    Bind(wxEVT_GBUTTON, &WizardDlg::OnCloseButton, this, ID_CLOSE);
    Bind(wxEVT_GBUTTON, &WizardDlg::OnFinishButton, this, ID_FINISH);
    // This has to come after CreatePages, because ShowPage dereferences every entry of `pages`.
    ShowPage(1);
}

void WizardDlg::CreatePages() {
    using DeviceDialogLook::AddButton;
    // The order of the drawings matches the page index, so drawing i goes on page i + 1.
    const std::function<void(wxDC&)> drawings[PAGE_COUNT] = {DrawChooseDriver, DrawSoundCard,
                                                             DrawNewDrum, DrawCymbal};
    for (int i = 0; i < PAGE_COUNT; ++i) {
        // Every panel starts at the origin and is taller than the 300-pixel window; only
        // visibility tells the pages apart.
        pages[i] = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(400, 500), wxNO_BORDER);
        pages[i]->SetBackgroundColour(PAGE_BACKGROUND);
        new wxStaticBitmap(pages[i], wxID_ANY,
                           Illustration(drawings[i], i == 0 ? FIRST_ILLUSTRATION : ILLUSTRATION),
                           wxPoint(10, 10));
    }
    const wxSize next(60, 22);

    // Page 1: every host interface the audio layer offers, named as the
    // audio library names it; the last of them in the layer's order ends
    // selected.
    apiNames = audioDevices.GetInputApiNames();
    for (size_t i = 0; i < apiNames.size(); ++i) {
        // Only the first three choices get ids 209 to 211. A fourth (i = 3) would compute 212,
        // which is ID_DEVICES_NEXT, so it gets wxID_ANY instead.
        const int id = ID_FIRST_API + static_cast<int>(i);
        auto* choice = new wxRadioButton(
            pages[0], id <= ID_LAST_API ? id : wxID_ANY, wxString::FromUTF8(apiNames[i]),
            FIRST_API_CHOICE + wxPoint(0, API_CHOICE_STEP * static_cast<int>(i)), wxDefaultSize,
            i == 0 ? wxRB_GROUP : 0);
        choice->SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS)));
        // The size is taken again after the font change, so that the whole name fits.
        choice->SetSize(choice->GetBestSize());
        choice->SetForegroundColour(INK);
        apiButtons.push_back(choice);
    }
    // With no interfaces nothing is selected, and Next then loads no interface.
    if (!apiButtons.empty()) apiButtons.back()->SetValue(true);
    AddButton(pages[0], ID_API_NEXT, "Next", wxPoint(320, 240), next);

    // Page 2: the input devices.
    deviceList = DeviceDialogLook::AddList(pages[1], wxID_ANY, wxPoint(150, 120), wxSize(230, 110));
    AddButton(pages[1], ID_DEVICES_NEXT, "Next", wxPoint(320, 240), next);

    // Page 3: a first Trigger track, or done.
    AddButton(pages[2], ID_ADD_TRACK, "Setup A\nNew Drum", wxPoint(220, 50), wxSize(87, 84));
    AddButton(pages[2], ID_CLOSE, "Finnished", wxPoint(210, 240), wxSize(90, 21));

    // Page 4: done.
    AddButton(pages[3], ID_FINISH, "Next", wxPoint(320, 240), next);
}

void WizardDlg::ShowPage(int number) {
    page = number;
    // `number` is 1-based while `i` is 0-based; a number outside 1..4 hides every page.
    for (int i = 0; i < PAGE_COUNT; ++i) pages[i]->Show(i + 1 == number);
}

void WizardDlg::OnApiNextButton(GButtonEvent&) {
    // At most one button in the group is set, so at most one interface is loaded.
    for (size_t i = 0; i < apiButtons.size(); ++i)
        if (apiButtons[i]->GetValue()) audioDevices.LoadInputApi(apiNames[i]);
    // No rate stored yet: list the devices at the rate the interface runs at.
    audioDevices.StartAtInterfaceRates(audioDevices.inputApi, audioDevices.outputApi);
    DeviceDialogLook::Fill(*deviceList, audioDevices.GetInputDeviceNames(audioDevices.inputApi));
    ShowPage(2);
}

void WizardDlg::OnDevicesNextButton(GButtonEvent&) {
    const auto names = DeviceDialogLook::SelectedNames(*deviceList);
    // With nothing selected, a message box is shown and the wizard stays on page 2.
    if (names.empty()) {
        ModalService::ShowMessageBox("Please select an audio device", "Message", wxOK | wxCENTRE,
                                     this);
        return;
    }
    // The streams are stopped and closed before the new inputs are set, and then started again
    // with them.
    audioDevices.StopStreams();
    audioDevices.CloseStreams();
    audioDevices.SetInputs(names);
    audioDevices.StartStreams();
    ShowPage(3);
}

void WizardDlg::OnAddTrackButton(GButtonEvent&) {
    // Page 3 is hidden right after the press, so a single visit adds one track.
    trackStore.AddTriggerTrack();
    ShowPage(4);
}

void WizardDlg::OnCloseButton(GButtonEvent&) {
    // No close handler is bound in this file, so wxDialog's own close handling applies; the window
    // is not destroyed here.
    Close();
}

void WizardDlg::OnFinishButton(GButtonEvent&) {
    Close();
}
