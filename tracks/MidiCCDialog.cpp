/*
 * The settings window of a MidiCC strip: three tab pages (input, pedal events, output) whose
 * controls write each change straight into the strip's track record through Process::Edit. A
 * backup taken when the window is built, shown or confirmed with OK is what Cancel and closing
 * restore, and what the controls show again afterwards. The Learn button runs a DialogLearn whose
 * result writes the device text, channel text and input id of the track's first input and picks
 * the device picture to show. Without a track store no record is read or written, so the controls
 * keep what they show.
 */
#include "tracks/MidiCCDialog.h"

#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "tracks/DrumTypes.h"
#include "tracks/MidiCC.h"
#include "tracks/MidiCCPictures.h"
#include "widgets/GButton.h"
#include "widgets/GNumberBox.h"
#include "widgets/SharedStyle.h"

#include <algorithm>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

using Look = PageTabs::Look;

// The background of the drum-type choice.
const wxColour WINDOW_BACKGROUND(30, 30, 30);
// Every page shares this one rectangle; only the tabs differ in place.
const wxPoint PAGE_AT(125, 45);
const wxSize PAGE_SIZE(282, 388);
const wxSize TAB_SIZE(115, 33);
// The frame panel reaches this far past the page on each side: it sits at (122, 42) and is 288 x
// 394.
constexpr int FRAME_WIDTH = 3;
// Only the height is used; each box is given its own width.
const wxSize NUMBER_BOX(30, 15);
// Labels of 30-wide boxes at x 20 start 10 past the box end at 60; the 40-wide speed box ends at
// 60, so its label starts at 70.
constexpr int LABEL_X = 60;
constexpr int WIDE_LABEL_X = 70;
// Kept free at a page's right edge.
constexpr int PAGE_MARGIN = 5;
// Shown and stored as the device when a learn brings back no device text.
const char* const NO_DEVICE = "no device selected";

wxString Number(int value) {
    return wxString::Format("%d", value);
}

// Every picture button is 72 x 27 and gets one face drawn per look: normal, hover and pressed.
GButton* PictureButton(wxWindow* parent, int id, const wxString& label, const wxPoint& at) {
    const wxSize size(72, 27);
    return new GButton(parent, id, at, PageTabs::ButtonFace(label, size, Look::Normal),
                       PageTabs::ButtonFace(label, size, Look::Hover),
                       PageTabs::ButtonFace(label, size, Look::Pressed));
}

}  // namespace

// The learn queues its results on this window, so OnLearned runs on the GUI thread for each result
// the learn hands over.
MidiCCDialog::MidiCCDialog(MidiCC* ownStrip)
    : strip(ownStrip), learn(*this, [this](const LearnEvent& result) { OnLearned(result); }) {
    // GTK gives a window that cannot be resized the size its contents ask
    // for, and controls placed by position ask for none: a resizable window
    // held at one size by its limits stays as drawn.
    Create(strip, wxID_ANY, "Track Settings", wxDefaultPosition, wxSize(WIDTH, HEIGHT),
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog");
    SharedStyle::Give(*this, SharedStyle::WINDOW);
    // Create's size is the whole window's; here the client area itself is made WIDTH x HEIGHT, and
    // the equal limits below keep it there.
    SetClientSize(WIDTH, HEIGHT);
    SetMinClientSize(wxSize(WIDTH, HEIGHT));
    SetMaxClientSize(wxSize(WIDTH, HEIGHT));
    CentreOnScreen();
    // The title carries the strip's track number.
    SetTitle(TrackStrip::SettingsTitle(strip->trackNumber));

    BuildFrame();
    BuildInputPage();
    BuildPedalPage();
    BuildOutputPage();
    // The pages must be built first, since backing up and filling the controls touch their boxes;
    // a Cancel right away then returns the record to what it held when the window was built.
    BackupValues();
    UpdateControls();
    ShowPage("input");

    // One binding covers the id range from the input tab to the output tab; the pedal tab's id is
    // bound on its own below.
    Bind(wxEVT_GBUTTON, &MidiCCDialog::OnPage, this, ID_PAGE_INPUT, ID_PAGE_OUTPUT);
    Bind(wxEVT_GBUTTON, &MidiCCDialog::OnPage, this, ID_PAGE_PEDAL_EVENTS);
    Bind(wxEVT_GBUTTON, &MidiCCDialog::OnLearn, this, ID_LEARN);
    Bind(wxEVT_GBUTTON, &MidiCCDialog::OnOk, this, ID_OK);
    Bind(wxEVT_GBUTTON, &MidiCCDialog::OnCancel, this, ID_CANCEL);
    Bind(wxEVT_COMBOBOX, &MidiCCDialog::OnDrumType, this, ID_DRUM_TYPE);
    Bind(wxEVT_GNUMBERBOX, &MidiCCDialog::OnLimiterLow, this, ID_LIMITER_LOW);
    Bind(wxEVT_GNUMBERBOX, &MidiCCDialog::OnLimiterHigh, this, ID_LIMITER_HIGH);
    // Bound without an id, so it gets every number box; it passes on the ids it does not handle,
    // the limiter ones among them, so those reach their own handlers.
    Bind(wxEVT_GNUMBERBOX, &MidiCCDialog::OnNumberBox, this);
    Bind(wxEVT_CHECKBOX, &MidiCCDialog::OnCheck, this);
    Bind(wxEVT_CLOSE_WINDOW, &MidiCCDialog::OnClose, this);
    // A click on the window's own background or on the input page moves the focus to OK; clicks on
    // the other pages are not bound here.
    Bind(wxEVT_LEFT_DOWN, &MidiCCDialog::OnLeftDown, this);
    inputPage->Bind(wxEVT_LEFT_DOWN, &MidiCCDialog::OnLeftDown, this);
}

// The learn (a member) is cancelled before the window goes.
MidiCCDialog::~MidiCCDialog() = default;

// ---- Building ----

void MidiCCDialog::BuildFrame() {
    // The frame around the page area.
    auto* frame = new wxPanel(this, wxID_ANY, PAGE_AT - wxPoint(FRAME_WIDTH, FRAME_WIDTH),
                              PAGE_SIZE + wxSize(2 * FRAME_WIDTH, 2 * FRAME_WIDTH));
    // Disabled, so the frame panel takes neither clicks nor focus.
    SharedStyle::Give(*frame, SharedStyle::FRAME);
    frame->Enable(false);
    // Kept for the focus moves of OnLeftDown; the Cancel button is not kept.
    okButton = PictureButton(this, ID_OK, "OK", wxPoint(264, 445));
    PictureButton(this, ID_CANCEL, "Cancel", wxPoint(335, 445));
}

// Each tab sits at x 10 at its own y (74, 107 and 140, one tab height of 33 apart), and its page
// fills the shared rectangle.
wxWindow* MidiCCDialog::AddPage(const wxString& name, const wxString& label, int id, int y) {
    return pages.Add(this, name, label, id, wxPoint(10, y), TAB_SIZE, PAGE_AT, PAGE_SIZE);
}

GNumberBox* MidiCCDialog::AddNumberBox(wxWindow* page, int id, const wxPoint& at, int width,
                                       const wxString& label, int labelX, int min, int max,
                                       int defaultValue) {
    // Boxes start with no text; the record's values arrive with UpdateControls.
    auto* box = new GNumberBox(page, id, "", at, wxSize(width, NUMBER_BOX.y));
    box->SetRange(min, max);
    box->SetDefault(defaultValue);
    // The label sits at labelX on the box's own row and is owned by the page, not kept.
    SharedStyle::LightInk(*new wxStaticText(page, wxID_ANY, label, wxPoint(labelX, at.y)));
    return box;
}

wxCheckBox* MidiCCDialog::AddCheckBox(wxWindow* page, int id, const wxString& label,
                                      const wxPoint& at) {
    auto* box = new wxCheckBox(page, id, label, at);
    SharedStyle::LightInk(*box);
    return box;
}

void MidiCCDialog::BuildInputPage() {
    // Kept because left clicks are bound on this page.
    inputPage = AddPage("input", "Input", ID_PAGE_INPUT, 74);
    wxWindow* page = inputPage;
    learnButton = PictureButton(page, ID_LEARN, "Learn", wxPoint(105, 15));
    // The device pictures between the Learn button and the texts, centred.
    struct Placed {
        InputPicture kind;
        int y;
    };
    // Each picture has its own y; x centres it on the page, (282 - width) / 2, so a picture 100
    // wide sits at x 91.
    const Placed placed[] = {{InputPicture::Midi, 75},
                             {InputPicture::GameDevice, 48},
                             {InputPicture::Keyboard, 52},
                             {InputPicture::Mouse, 65}};
    for (const Placed& p : placed) {
        const wxBitmap picture = MidiCCPictures::Device(p.kind);
        const wxPoint at((PAGE_SIZE.x - picture.GetWidth()) / 2, p.y);
        // Stored at the kind's value, which is how UpdateInputImage and IsPictureShown look it up.
        pictures[static_cast<size_t>(p.kind)] = new wxStaticBitmap(page, wxID_ANY, picture, at);
    }
    // Fixed 200-wide labels centre the learned text and do not grow with it.
    const long centred = wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE;
    deviceLabel = new wxStaticText(page, wxID_ANY, "", wxPoint(50, 195), wxSize(200, 20), centred);
    channelLabel = new wxStaticText(page, wxID_ANY, "", wxPoint(50, 210), wxSize(200, 20), centred);
    SharedStyle::LightInk(*deviceLabel);
    SharedStyle::LightInk(*channelLabel);
    auto* drumTypeLabel = new wxStaticText(page, wxID_ANY, "Drum Type", wxPoint(73, 242));
    SharedStyle::LightInk(*drumTypeLabel);
    // One size smaller, the label ends before the choice beside it.
    SharedStyle::Give(*drumTypeLabel, SharedStyle::SMALL_TEXT);
    wxArrayString names;
    // Filled in list order, so the selection index is the value kept as the track's drum type.
    for (const std::string& name : DrumTypes::Names()) names.Add(wxString::FromUTF8(name));
    drumTypeBox = new wxComboBox(page, ID_DRUM_TYPE, "", wxPoint(133, 240), wxSize(100, 20), names,
                                 wxCB_READONLY);
    // In the theme's font the names were cut ("Percuss", and "Hi-Hat Pedal"
    // looked like "Hi-Hat"): one size smaller, and as wide as the page allows.
    // Its own font and colours stay: the list's width is measured in the
    // font wx knows it draws (one list a window, not dozens).
    drumTypeBox->SetFont(drumTypeBox->GetFont().Smaller());
    // Width 282 - 133 - 5 = 144, reaching to the page margin; -1 keeps the height it has.
    drumTypeBox->SetSize(PAGE_SIZE.x - drumTypeBox->GetPosition().x - PAGE_MARGIN, -1);
    drumTypeBox->SetBackgroundColour(WINDOW_BACKGROUND);
    drumTypeBox->SetForegroundColour(wxColour(200, 200, 200));
}

void MidiCCDialog::BuildPedalPage() {
    // The second tab, one tab height below the input tab.
    wxWindow* page = AddPage("pedalEvents", "Pedal Events", ID_PAGE_PEDAL_EVENTS, 107);
    pedalBox = AddCheckBox(page, ID_PEDAL_EVENT, "Enable Pedal Down Event", wxPoint(20, 20));
    thresholdBox = AddNumberBox(page, ID_PEDAL_THRESHOLD, wxPoint(20, 40), 30,
                                "Pedal Event Threshold", LABEL_X, 0, 127, 0);
    pedalNoteBox = AddNumberBox(page, ID_PEDAL_NOTE, wxPoint(20, 60), 30, "Pedal Event Note",
                                LABEL_X, 1, 127, 1);
    pedalVolumeBox = AddNumberBox(page, ID_PEDAL_VOLUME, wxPoint(20, 80), 30, "Pedal Event Volume",
                                  LABEL_X, 0, 254, 127);
    speedBox = AddNumberBox(page, ID_PEDAL_SPEED_INTENSITY, wxPoint(20, 100), 40,
                            "Pedal Speed Intensity", WIDE_LABEL_X, 0, 1000, 100);
}

void MidiCCDialog::BuildOutputPage() {
    wxWindow* page = AddPage("output", "Output", ID_PAGE_OUTPUT, 140);
    using MidiCCLimits::MAX;
    using MidiCCLimits::MIN;
    midiNoteBox =
        AddNumberBox(page, ID_MIDI_NOTE, wxPoint(20, 60), 30, "Midi Note", LABEL_X, 0, 127, 4);
    midiChannelBox = AddNumberBox(page, ID_MIDI_CHANNEL, wxPoint(20, 80), 30, "Midi Channel",
                                  LABEL_X, 1, 16, 10);
    // Both limits share MidiCCLimits' range; low starts at its minimum and high at its maximum,
    // and their handlers keep the two ordered.
    lowBox = AddNumberBox(page, ID_LIMITER_LOW, wxPoint(20, 100), 30, "Limiter (low)", LABEL_X, MIN,
                          MAX, MIN);
    highBox = AddNumberBox(page, ID_LIMITER_HIGH, wxPoint(20, 120), 30, "Limiter (high)", LABEL_X,
                           MIN, MAX, MAX);
    reverseBox = AddCheckBox(page, ID_REVERSE_CC, "Reverse CC", wxPoint(20, 140));
}

// ---- Pages, values, backup ----

void MidiCCDialog::ShowPage(const wxString& page) {
    pages.Show(page);
}

// Null when the strip has no track store; every write, backup and refresh that goes through here
// then does nothing.
TrackRecord* MidiCCDialog::Record() const {
    return strip->trackStore ? &strip->Record() : nullptr;
}

// Each change runs inside Process::Edit on the record found now; without a record the change is
// never called.
template <typename Change>
void MidiCCDialog::Write(Change change) {
    TrackRecord* record = Record();
    if (!record) return;
    Process::Edit([&] { change(*record); });
}

void MidiCCDialog::ShowSettings(const MidiCCSettings& values) {
    deviceLabel->SetLabel(wxString::FromUTF8(values.deviceText));
    channelLabel->SetLabel(wxString::FromUTF8(values.channelText));
    drumTypeBox->SetSelection(
        values.drumType >= 0 && values.drumType < DrumTypes::COUNT ? values.drumType : wxNOT_FOUND);
    midiNoteBox->SetValue(Number(values.midiNote));
    midiChannelBox->SetValue(Number(values.midiChannel));
    lowBox->SetValue(Number(values.compressorLow));
    highBox->SetValue(Number(values.compressorHigh));
    reverseBox->SetValue(values.reverseCC);
    pedalBox->SetValue(values.pedalEvent);
    thresholdBox->SetValue(Number(values.pedalThreshold));
    pedalNoteBox->SetValue(Number(values.pedalNote));
    pedalVolumeBox->SetValue(Number(values.pedalVolume));
    speedBox->SetValue(Number(values.pedalSpeedIntensity));
    // The picture follows the record's first input, not the values given here.
    UpdateInputImage(false);
}

void MidiCCDialog::UpdateControls() {
    // Without a record the controls keep what they show.
    if (const TrackRecord* record = Record()) ShowSettings(MidiCCSettings::Of(*record));
}

void MidiCCDialog::UpdateControlsFromBackup() {
    // Shows the backup's values even when there is no record.
    ShowSettings(MidiCCSettings::Of(backup.Values()));
}

void MidiCCDialog::BackupValues() {
    // Without a record the earlier backup stays as it was.
    if (const TrackRecord* record = Record()) backup.Take(*record);
}

void MidiCCDialog::RestoreValues() {
    // Goes through Write, so the restore is an edit like any other and is skipped without a
    // record.
    Write([this](TrackRecord& record) { backup.Restore(record); });
}

void MidiCCDialog::UpdateInputImage(bool hideAll) {
    const TrackRecord* record = Record();
    // The first input's id picks the picture; hideAll, or no record, shows none.
    const InputPicture shown =
        hideAll || !record ? InputPicture::None : InputPictureOf(record->inputId[0]);
    // Every picture but the chosen one is hidden; a kind that has no picture built is passed over.
    for (size_t kind = 0; kind < pictures.size(); ++kind)
        if (pictures[kind]) pictures[kind]->Show(static_cast<InputPicture>(kind) == shown);
}

void MidiCCDialog::ReloadFromTrack() {
    // A learn still running is cancelled first, so its result cannot overwrite the values just
    // read; the new backup makes Cancel return to them.
    learn.Cancel();
    BackupValues();
    UpdateControls();
}

bool MidiCCDialog::Show(bool show) {
    // While hidden the track holds the state of the last OK or Cancel, unless
    // it was read anew or a learn ended: the window shows what the track
    // holds now and returns to it on Cancel.
    if (show && !IsShown()) {
        BackupValues();
        UpdateControls();
    }
    return wxDialog::Show(show);
}

bool MidiCCDialog::IsPictureShown(InputPicture kind) const {
    // Null means no picture was built for that kind, which counts as not shown.
    const wxStaticBitmap* picture = pictures[static_cast<size_t>(kind)];
    return picture && picture->IsShown();
}

// What the label shows, which OnLearn changes before the record is written.
wxString MidiCCDialog::DeviceText() const {
    return deviceLabel->GetLabel();
}

wxString MidiCCDialog::ChannelText() const {
    return channelLabel->GetLabel();
}

// ---- Events ----

void MidiCCDialog::OnPage(GButtonEvent& event) {
    pages.ShowByButton(event.GetId());
}

void MidiCCDialog::OnDrumType(wxCommandEvent&) {
    const int selected = drumTypeBox->GetSelection();
    // No selection writes nothing; the focus moves to Learn either way.
    if (selected != wxNOT_FOUND) Write([selected](TrackRecord& r) { r.drumType = selected; });
    learnButton->SetFocus();
}

void MidiCCDialog::OnLearn(GButtonEvent&) {
    // Until the result comes the pictures are hidden and the labels say so; the record is not
    // touched yet.
    UpdateInputImage(true);
    deviceLabel->SetLabel("Learning . . .");
    channelLabel->SetLabel("");
    const TrackRecord* record = Record();
    // Start is false when no learn could run for the track's type.
    if (record && learn.Start(record->type)) return;
    // No learn could start: the input stays as it was.
    UpdateControls();
}

void MidiCCDialog::OnLearned(const LearnEvent& result) {
    // Starts from MidiCCSettings' defaults, which stay for the channel text and input id when no
    // device came back.
    MidiCCSettings learned;
    if (!result.text.device.empty()) {
        learned.deviceText = result.text.device;
        learned.channelText = result.text.channel;
        learned.inputId = result.inputId;
    } else {
        learned.deviceText = NO_DEVICE;
    }
    // The labels are set before the write, so they show the result even when there is no record to
    // write to.
    deviceLabel->SetLabel(wxString::FromUTF8(learned.deviceText));
    channelLabel->SetLabel(wxString::FromUTF8(learned.channelText));
    // Only the first input's texts and id are written.
    Write([&learned](TrackRecord& r) {
        r.deviceText[0] = learned.deviceText;
        r.channelText[0] = learned.channelText;
        r.inputId[0] = learned.inputId;
    });
    UpdateInputImage(false);
}

void MidiCCDialog::OnOk(GButtonEvent&) {
    // A learn still running goes on; its result still reaches the window.
    BackupValues();
    Hide();
}

void MidiCCDialog::OnCancel(GButtonEvent&) {
    // Cancelled first, so a result already on its way cannot write over the restored values.
    learn.Cancel();
    RestoreValues();
    // After the restore the backup matches the record; without a record the controls still show
    // the backup.
    UpdateControlsFromBackup();
    Hide();
}

void MidiCCDialog::OnClose(wxCloseEvent&) {
    // The window is never destroyed by closing: it only hides.
    GButtonEvent cancel;
    OnCancel(cancel);
}

void MidiCCDialog::OnNumberBox(GNumberBoxEvent& event) {
    // Events from anything but a number box are ignored.
    auto* box = dynamic_cast<GNumberBox*>(event.GetEventObject());
    if (!box) return;
    const int value = box->GetIntValue();
    // Fields kept once per track are set through a member pointer; note and channel are the first
    // entries of per-input arrays and are written directly below.
    int32_t TrackRecord::*field = nullptr;
    switch (event.GetId()) {
        case ID_PEDAL_THRESHOLD:
            field = &TrackRecord::pedalThreshold;
            break;
        case ID_PEDAL_NOTE:
            field = &TrackRecord::pedalNote;
            break;
        case ID_PEDAL_VOLUME:
            field = &TrackRecord::pedalVolume;
            break;
        case ID_PEDAL_SPEED_INTENSITY:
            field = &TrackRecord::pedalSpeedIntensity;
            break;
        case ID_MIDI_NOTE:
            Write([value](TrackRecord& r) { r.midiNote[0] = value; });
            return;
        case ID_MIDI_CHANNEL:
            Write([value](TrackRecord& r) { r.midiChannel[0] = value; });
            return;
        default:
            // Unknown ids, the limiter boxes among them, go on to other handlers.
            event.Skip();
            return;
    }
    Write([field, value](TrackRecord& r) { r.*field = value; });
}

// The limits correct each other once and store the result: the corrected
// text is set without passing through the box's handler again, so two
// limits that cannot be ordered (both at 0) cannot call each other forever.
void MidiCCDialog::OnLimiterLow(GNumberBoxEvent&) {
    const TrackRecord* record = Record();
    if (!record) return;
    const int typed = lowBox->GetIntValue();
    // Measured against the high limit stored in the record, not the text in the high box.
    const int low = MidiCCLimits::CorrectedLow(typed, record->compressorHigh[0]);
    // Only a value that changed is put back into the box.
    if (low != typed) lowBox->SetValue(low);
    // The corrected value, not the typed one, is stored.
    Write([low](TrackRecord& r) { r.compressorLow[0] = low; });
}

void MidiCCDialog::OnLimiterHigh(GNumberBoxEvent&) {
    const TrackRecord* record = Record();
    if (!record) return;
    const int typed = highBox->GetIntValue();
    // Measured against the low limit stored in the record.
    const int high = MidiCCLimits::CorrectedHigh(typed, record->compressorLow[0]);
    if (high != typed) highBox->SetValue(high);
    // As for the low limit, the corrected value is what is stored.
    Write([high](TrackRecord& r) { r.compressorHigh[0] = high; });
}

void MidiCCDialog::OnCheck(wxCommandEvent& event) {
    // Both check boxes store their new state at once; other ids are passed on.
    const bool on = event.IsChecked();
    switch (event.GetId()) {
        case ID_REVERSE_CC:
            Write([on](TrackRecord& r) { r.reverseCC = on; });
            break;
        case ID_PEDAL_EVENT:
            Write([on](TrackRecord& r) { r.pedalEvent = on; });
            break;
        default:
            event.Skip();
    }
}

void MidiCCDialog::OnLeftDown(wxMouseEvent& event) {
    // The click is still skipped after the focus moves, so it is handled further as usual.
    okButton->SetFocus();
    event.Skip();
}
